#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <QTableView>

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
    // Empties every cell, the header row included; keeps the rows and columns.
    void clear();

    // QAbstractTableModel: the data rows; row 0 is the horizontal header.
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    int m_rows = 0;
    int m_cols = 0;
    QList<QString> m_cells; // m_rows * m_cols, row-major
};

// A table of text cells with one fixed header row (drawn as the view's column header, so screen
// readers announce it as one) and no row-number column. Sizes are in twips.
class FlexGrid : public QTableView
{
    Q_OBJECT

public:
    explicit FlexGrid(QWidget *parent = nullptr);

    FlexGridModel &grid() { return m_model; }
    const FlexGridModel &grid() const { return m_model; }

    int rows() const { return m_model.rows(); }
    void setRows(int rows) { m_model.setRows(rows); }
    int cols() const { return m_model.cols(); }
    void setCols(int cols);
    // Only 0 fixed columns and 0 or 1 fixed rows are used.
    void setFixedCols(int fixedCols);
    void setFixedRows(int fixedRows);
    QString textMatrix(int row, int col) const { return m_model.textMatrix(row, col); }
    void setTextMatrix(int row, int col, const QString &text) { m_model.setTextMatrix(row, col, text); }
    void addItem(const QString &item) { m_model.addItem(item); }
    void addRows(const QList<QStringList> &rows) { m_model.addRows(rows); }
    void clear() { m_model.clear(); }

    // The control's width in twips, as its place was given.
    double widthTwips() const { return m_widthTwips; }
    void setColWidth(int col, int twips);
    int colWidth(int col) const;

    void setTwipsGeometry(int left, int top, int width, int height);

private:
    FlexGridModel m_model;
    double m_widthTwips = 0;
    QList<int> m_colWidths;
};
