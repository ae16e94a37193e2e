#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QPointer>
#include <QStringList>
#include <QTableView>

#include <functional>

class QAction;
class QMenu;
class Services;

// The cells of a grid: row 0 is the fixed header row, the rows below it are data rows.
class FlexGridModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit FlexGridModel(QObject *parent = nullptr);

    // The grid's own addressing: rows counted with the header row.
    int rows() const { return m_rows; }
    void setRows(int rows);
    int cols() const { return m_cols; }
    void setCols(int cols);
    QString textMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString &text);
    // Appends one row; the pieces between tabs go to columns 0, 1, ...
    void addItem(const QString &item);
    // Appends many rows, each given as its cells, in one update of the views.
    void addRows(const QList<QStringList> &rows);
    // Appends `count` rows whose cells are not stored but read from `cell(row, col)`, row counted
    // from 0 among these rows, whenever they are shown or read: a table of tens of thousands of
    // rows that is only looked at costs nothing to fill. `cell` keeps alive what it reads (a
    // shared copy of a list, say). Changing such a row, or adding rows after them, stores them.
    using CellSource = std::function<QString(int row, int col)>;
    void addSourceRows(int count, CellSource cell);
    // Empties every cell, the header row included; keeps the rows and columns.
    void clear();

    // Notes on cells, read from `note(row, col)` (rows counted as the grid counts them, the
    // header row 0) whenever a cell is shown: a cell with a note gets the note tint and its note
    // as tooltip and accessible description; its text stays as it is. Tens of thousands of rows
    // cost nothing until they are shown. The notes go with the rows when they are dropped.
    using NoteSource = std::function<QString(int row, int col)>;
    void setNoteSource(NoteSource note);
    QString note(int row, int col) const;
    void setNoteTint(const QColor &tint);

    // QAbstractTableModel: the data rows; row 0 is the horizontal header.
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    bool inSource(int row) const { return m_source && row >= m_sourceFirst; }
    void storeSource();

    int m_rows = 0;
    int m_cols = 0;
    QList<QString> m_cells; // m_rows * m_cols, row-major; only the rows before m_sourceFirst while
                            // there is a source
    CellSource m_source;    // the rows from m_sourceFirst to the last
    int m_sourceFirst = 0;
    NoteSource m_note;
    QColor m_noteTint;
};

// A table of text cells with one fixed header row (drawn as the view's column header, so screen
// readers announce it as one) and no row-number column. Sizes are in twips. Ctrl+C and the
// context menu copy its cells for a spreadsheet; the menu also saves the table as CSV, and holds
// what the grid's owner adds to it.
class FlexGrid : public QTableView
{
    Q_OBJECT

public:
    explicit FlexGrid(QWidget *parent = nullptr);

    int rows() const { return m_model.rows(); }
    void setRows(int rows) { m_model.setRows(rows); }
    int cols() const { return m_model.cols(); }
    void setCols(int cols);
    // There are no fixed columns; 0 or 1 fixed rows.
    void setFixedRows(int fixedRows);
    QString textMatrix(int row, int col) const { return m_model.textMatrix(row, col); }
    void setTextMatrix(int row, int col, const QString &text) { m_model.setTextMatrix(row, col, text); }
    void addItem(const QString &item) { m_model.addItem(item); }
    void addRows(const QList<QStringList> &rows) { m_model.addRows(rows); }
    void addSourceRows(int count, FlexGridModel::CellSource cell) { m_model.addSourceRows(count, std::move(cell)); }
    void clear() { m_model.clear(); }
    void setNoteSource(FlexGridModel::NoteSource note) { m_model.setNoteSource(std::move(note)); }
    QString note(int row, int col) const { return m_model.note(row, col); }
    // The cells, for their export.
    const FlexGridModel &gridModel() const { return m_model; }

    // Selects a data row (counted as the grid counts rows, from 1), makes it the current one and
    // scrolls to it. Nothing else follows from it: rowChosen is not sent.
    void selectGridRow(int row);
    // The current data row, from 1; 0 for none.
    int currentGridRow() const;

    // The control's width in twips, as its place was given.
    double widthTwips() const { return m_widthTwips; }
    void setColWidth(int col, int twips);
    int colWidth(int col) const;

    void setTwipsGeometry(int left, int top, int width, int height);

    // The services that ask for the CSV file's name and report a failed save; without them the
    // menu offers only Copy.
    void setServices(Services *services) { m_services = services; }
    // The name or path that "Save as CSV..." proposes; until it is set, the grid's accessible
    // name with ".csv".
    void setCsvFileName(const QString &name) { m_csvFileName = name; }

    // Puts the selected cells (the whole table when nothing is selected) with the header row
    // on the clipboard as tab-separated text.
    void copyToClipboard();
    // Asks for a file name and writes the whole table as CSV; a failed write shows its message.
    void saveAsCsv();
    // What "Save as CSV..." writes, where the grid's owner makes it: the same bytes as the
    // command line writes of the table, not the cells as the grid happens to hold them.
    void setCsvContent(std::function<QByteArray()> content) { m_csvContent = std::move(content); }
    // Adds an entry of the grid's owner to the context menu, after the grid's own ones, in the
    // order added. The owner keeps the action; a deleted one leaves the menu.
    void addMenuAction(QAction *action);
    // The context menu: "Copy", with services "Save as CSV...", then the owner's entries. The
    // caller owns it.
    QMenu *createContextMenu();

signals:
    // The user made another data row (counted from 1) the current one: by a click or a key.
    void rowChosen(int row);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void fitRowHeight();
    void fitNoteTint();

    FlexGridModel m_model;
    bool m_selectingRow = false;
    bool m_modelChanging = false;
    double m_widthTwips = 0;
    QList<int> m_colWidths;
    Services *m_services = nullptr;
    QString m_csvFileName;
    QList<QPointer<QAction>> m_menuActions;
    std::function<QByteArray()> m_csvContent;
};
