/*
 * Holds a table of text cells and shows it in a table view whose column header is the grid's row
 * 0. Callers count rows with that header row, Qt counts without it, so grid row r is model row r -
 * 1 throughout. Cells are either stored in one row-major list or, for a tail of the rows, read
 * from a function when asked for; most changes to the shape or to such a row first turn that tail
 * into stored cells. The view passes edits on to its model, keeps column widths in twips, and
 * tells a row picked by the user from one moved by code through two flags. Copying and saving take
 * their cells from the model, unless the owner supplies the CSV bytes.
 */
#include "platform/flexgrid.h"

#include "common/savefile.h"
#include "common/tabletext.h"
#include "platform/services.h"
#include "platform/tableexport.h"
#include "platform/tints.h"
#include "platform/twips.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>

namespace {
// From this many rows on, addRows keeps the list and reads from it: 255 rows are copied into the
// cells, 256 are not.
constexpr qsizetype ManyRows = 256;
}

FlexGridModel::FlexGridModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

void FlexGridModel::setRows(int rows)
{
    // A negative count is taken as 0.
    rows = qMax(rows, 0);
    if (rows == m_rows)
        return;
    // Rows read from a source are dropped unstored when all of them go.
    if (rows > m_sourceFirst)
        storeSource();
    // Rows below the header are the model's rows; the header row is always there once set.
    const int oldData = rowCount();
    // Going from 5 rows to 3 takes the data rows from 4 to 2, so model rows 2 and 3 are removed.
    const int newData = qMax(rows - 1, 0);
    if (newData < oldData) {
        beginRemoveRows({}, newData, oldData - 1);
        // By now the source has either been stored or lies wholly in the rows being removed, so
        // nothing still needed is lost.
        m_source = {};
        m_note = {};
        m_rows = rows;
        m_cells.resize(qsizetype(m_rows) * m_cols);
        endRemoveRows();
    } else if (newData > oldData) {
        beginInsertRows({}, oldData, newData - 1);
        m_rows = rows;
        // The column count is unchanged, so in row-major order the old cells keep their places and
        // the new rows follow as empty cells.
        m_cells.resize(qsizetype(m_rows) * m_cols);
        endInsertRows();
    } else {
        // Only a step between 0 and 1 rows gets here: the header row comes or goes while the
        // number of data rows stays 0.
        m_rows = rows;
        m_cells.resize(qsizetype(m_rows) * m_cols);
        emit headerDataChanged(Qt::Horizontal, 0, qMax(m_cols - 1, 0));
    }
}

void FlexGridModel::setCols(int cols)
{
    cols = qMax(cols, 0);
    if (cols == m_cols)
        return;
    // The copy below reads the stored cells for every row, so rows still in a source must be
    // stored first.
    storeSource();
    beginResetModel();
    m_note = {};
    // The column count is part of each cell's position, so the cells are moved to a new list: from
    // 3 columns to 4, cell (1, 0) goes from position 3 to 4. Columns beyond the new count are
    // lost, added ones are empty.
    QList<QString> cells(qsizetype(m_rows) * cols);
    for (int r = 0; r < m_rows; ++r)
        for (int c = 0; c < qMin(cols, m_cols); ++c)
            cells[qsizetype(r) * cols + c] = m_cells[qsizetype(r) * m_cols + c];
    m_cells = std::move(cells);
    m_cols = cols;
    endResetModel();
}

QString FlexGridModel::textMatrix(int row, int col) const
{
    if (row < 0 || row >= m_rows || col < 0 || col >= m_cols)
        return {};
    // The source counts from its own first row: with the source starting at grid row 3, grid row 5
    // is its row 2.
    if (inSource(row))
        return m_source(row - m_sourceFirst, col);
    return m_cells[qsizetype(row) * m_cols + col];
}

void FlexGridModel::setTextMatrix(int row, int col, const QString &text)
{
    if (row < 0 || row >= m_rows || col < 0 || col >= m_cols)
        return;
    // Source rows have no place in the stored cells, so writing one cell stores all of them.
    if (inSource(row))
        storeSource();
    m_cells[qsizetype(row) * m_cols + col] = text;
    if (row == 0) {
        emit headerDataChanged(Qt::Horizontal, col, col);
    } else {
        const QModelIndex cell = index(row - 1, col);
        emit dataChanged(cell, cell, {Qt::DisplayRole});
    }
}

void FlexGridModel::addItem(const QString &item)
{
    // Pieces beyond the last column are dropped and missing ones leave their cells empty, as for
    // any row given to addRows.
    addRows({item.split(QLatin1Char('\t'))});
}

void FlexGridModel::addRows(const QList<QStringList> &rows)
{
    if (rows.isEmpty())
        return;
    // Many rows are read from a shared copy of the list rather than copied cell by cell.
    if (m_rows > 0 && rows.size() >= ManyRows) {
        // The function holds its own reference to the list's shared data, so the caller may change
        // or drop the list. A row shorter than the table gives empty text for its missing cells.
        addSourceRows(int(rows.size()), [rows](int row, int col) { return rows[row].value(col); });
        return;
    }
    // The new rows go after the last row, so the stored cells must first reach that far.
    storeSource();
    // The first added row of a grid without rows becomes its header row.
    const bool headerFirst = m_rows == 0;
    // Three rows added to an empty grid make one header row and two data rows, announced as model
    // rows 0 to 1. A single row there makes no data row, and no insertion is announced, since its
    // range would be empty.
    const int dataRows = int(rows.size()) - (headerFirst ? 1 : 0);
    const int first = rowCount();
    if (dataRows > 0)
        beginInsertRows({}, first, first + dataRows - 1);
    const int oldRows = m_rows;
    m_rows += int(rows.size());
    m_cells.resize(qsizetype(m_rows) * m_cols);
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const QStringList &cells = rows[r];
        const qsizetype base = (oldRows + r) * m_cols;
        for (qsizetype c = 0; c < qMin<qsizetype>(cells.size(), m_cols); ++c)
            m_cells[base + c] = cells[c];
    }
    if (dataRows > 0)
        endInsertRows();
    if (headerFirst)
        emit headerDataChanged(Qt::Horizontal, 0, qMax(m_cols - 1, 0));
}

void FlexGridModel::addSourceRows(int count, CellSource cell)
{
    if (count <= 0 || !cell)
        return;
    // There is room for one source, which has to be the tail of the table, so an earlier one is
    // stored before this one takes its place.
    storeSource();
    if (m_rows == 0) {
        // The first row becomes the header row, which is always stored.
        QList<QStringList> rows(count);
        for (int r = 0; r < count; ++r)
            for (int c = 0; c < m_cols; ++c)
                rows[r].append(cell(r, c));
        // With no rows yet, addRows copies whatever the number of rows, so the two methods do not
        // call each other in a circle.
        addRows(rows);
        return;
    }
    // The stored cells do not grow here. With 3 rows and a count of 1000, model rows 2 to 1001 are
    // inserted, the source starts at grid row 3 and the grid has 1003 rows.
    beginInsertRows({}, rowCount(), rowCount() + count - 1);
    m_sourceFirst = m_rows;
    m_source = std::move(cell);
    m_rows += count;
    endInsertRows();
}

// Reads every cell of the source once into the stored cells. The texts stay the same, so no change
// is signalled to the views.
void FlexGridModel::storeSource()
{
    if (!m_source)
        return;
    const CellSource source = std::move(m_source);
    // A moved-from function is in no specified state, so it is emptied explicitly; inSource relies
    // on that.
    m_source = {};
    m_cells.resize(qsizetype(m_rows) * m_cols);
    for (int r = m_sourceFirst; r < m_rows; ++r)
        for (int c = 0; c < m_cols; ++c)
            m_cells[qsizetype(r) * m_cols + c] = source(r - m_sourceFirst, c);
}

void FlexGridModel::clear()
{
    m_note = {};
    for (QString &cell : m_cells)
        cell.clear();
    // Source rows become stored empty cells without the source being read.
    if (m_source) {
        m_source = {};
        m_cells.resize(qsizetype(m_rows) * m_cols);
    }
    emit headerDataChanged(Qt::Horizontal, 0, qMax(m_cols - 1, 0));
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, m_cols - 1), {Qt::DisplayRole});
}

int FlexGridModel::rowCount(const QModelIndex &parent) const
{
    // A table's cells have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : qMax(m_rows - 1, 0);
}

int FlexGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_cols;
}

QVariant FlexGridModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return textMatrix(index.row() + 1, index.column());
    case Qt::BackgroundRole: {
        // The colour is given only to a cell whose note has text; other cells keep the view's own
        // background.
        if (!m_note || m_note(index.row() + 1, index.column()).isEmpty())
            return {};
        return m_noteTint;
    }
    case Qt::ToolTipRole:
    case Qt::AccessibleDescriptionRole: {
        const QString text = note(index.row() + 1, index.column());
        return text.isEmpty() ? QVariant() : QVariant(text);
    }
    default:
        return {};
    }
}

void FlexGridModel::setNoteSource(NoteSource note)
{
    // An empty function takes all notes away. The cell texts are not among the roles signalled, as
    // they do not change.
    m_note = std::move(note);
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, m_cols - 1),
                         {Qt::BackgroundRole, Qt::ToolTipRole, Qt::AccessibleDescriptionRole});
}

QString FlexGridModel::note(int row, int col) const
{
    // The header row has no notes, and the note function is not called for cells outside the
    // table.
    if (!m_note || row < 1 || row >= m_rows || col < 0 || col >= m_cols)
        return {};
    return m_note(row, col);
}

void FlexGridModel::setNoteTint(const QColor &tint)
{
    m_noteTint = tint;
    // Without notes no cell shows the tint, so the new colour is kept but nothing is repainted.
    if (m_note && rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, m_cols - 1), {Qt::BackgroundRole});
}

QVariant FlexGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= m_cols)
        return {};
    return textMatrix(0, section);
}

FlexGrid::FlexGrid(QWidget *parent)
    : QTableView(parent)
{
    // The current row moves with the rows when they are inserted, removed or reset; only a
    // move by the user is a row chosen. Connected before the selection model is, so that the
    // flag stands while the selection model moves the current row.
    const auto changing = [this] { m_modelChanging = true; };
    const auto changed = [this] { m_modelChanging = false; };
    connect(&m_model, &QAbstractItemModel::rowsAboutToBeRemoved, this, changing);
    connect(&m_model, &QAbstractItemModel::rowsRemoved, this, changed);
    connect(&m_model, &QAbstractItemModel::rowsAboutToBeInserted, this, changing);
    connect(&m_model, &QAbstractItemModel::rowsInserted, this, changed);
    connect(&m_model, &QAbstractItemModel::modelAboutToBeReset, this, changing);
    connect(&m_model, &QAbstractItemModel::modelReset, this, changed);
    // Setting the model also creates the selection model, so the connection to currentRowChanged
    // has to come after this.
    setModel(&m_model);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setEditTriggers(NoEditTriggers);
    setSelectionMode(ContiguousSelection);
    setWordWrap(false);
    setHorizontalScrollMode(ScrollPerPixel);
    fitRowHeight();
    fitNoteTint();
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &current) {
        if (!m_selectingRow && !m_modelChanging && current.isValid())
            emit rowChosen(current.row() + 1);
    });
}

void FlexGrid::changeEvent(QEvent *event)
{
    QTableView::changeEvent(event);
    // The row height follows from the font and the note tint from the palette's base colour, so
    // each is worked out again when its origin changes.
    if (event->type() == QEvent::FontChange)
        fitRowHeight();
    if (event->type() == QEvent::PaletteChange)
        fitNoteTint();
}

void FlexGrid::fitNoteTint()
{
    m_model.setNoteTint(Tints::over(palette().color(QPalette::Base), Tints::warning()));
}

void FlexGrid::selectGridRow(int row)
{
    // The model's row count leaves out the header, so it equals the number of the last data row: a
    // grid of 5 rows accepts 1 to 4.
    if (row < 1 || row > m_model.rowCount())
        return;
    // selectRow moves the current row before it returns, so the flag keeps the handler connected
    // in the constructor from sending rowChosen.
    m_selectingRow = true;
    selectRow(row - 1);
    scrollTo(m_model.index(row - 1, 0));
    m_selectingRow = false;
}

int FlexGrid::currentGridRow() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() + 1 : 0;
}

void FlexGrid::fitRowHeight()
{
    // Rows as high as one line of the grid's font, so that a table of intervals shows many at once.
    verticalHeader()->setMinimumSectionSize(1);
    // The minimum is lowered first so that it cannot hold the rows above this height, which is the
    // font's height plus 4 pixels.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
}

void FlexGrid::setCols(int cols)
{
    m_model.setCols(cols);
    m_colWidths.resize(cols);
    // A width of 0 means that none was set, and the column keeps the size the view gives it.
    for (int c = 0; c < cols; ++c)
        if (m_colWidths[c] > 0)
            setColumnWidth(c, Twips::toPixels(m_colWidths[c]));
}

void FlexGrid::setFixedRows(int fixedRows)
{
    Q_ASSERT(fixedRows == 0 || fixedRows == 1);
    // Hiding the header changes only the view: row 0 stays in the model and rows are counted as
    // before.
    horizontalHeader()->setVisible(fixedRows > 0);
}

void FlexGrid::setColWidth(int col, int twips)
{
    if (col < 0 || col >= m_model.cols())
        return;
    m_colWidths.resize(m_model.cols());
    // The width is kept in twips as given, so colWidth returns it unrounded. A column the user
    // drags changes on the screen but not here.
    m_colWidths[col] = twips;
    setColumnWidth(col, Twips::toPixels(twips));
}

int FlexGrid::colWidth(int col) const
{
    return col >= 0 && col < m_colWidths.size() ? m_colWidths[col] : 0;
}

void FlexGrid::setTwipsGeometry(int left, int top, int width, int height)
{
    m_widthTwips = width;
    setGeometry(Twips::toPixels(left, top, width, height));
}

void FlexGrid::copyToClipboard()
{
    QModelIndexList selection;
    if (selectionModel())
        selection = selectionModel()->selectedIndexes();
    QGuiApplication::clipboard()->setText(TableText::tabSeparated(TableExport::cells(m_model, selection)));
}

void FlexGrid::saveAsCsv()
{
    if (!m_services)
        return;
    QString name = m_csvFileName;
    // A grid with the accessible name "Depths" proposes "Depths.csv", one without a name
    // "table.csv".
    if (name.isEmpty())
        name = (accessibleName().isEmpty() ? QStringLiteral("table") : accessibleName()) + QStringLiteral(".csv");
    const std::optional<QString> path = m_services->saveFile(
        this, {QStringLiteral("Save as CSV"), QStringLiteral("CSV (comma-separated values)|*.csv"), name,
               QStringLiteral("csv")});
    if (!path)
        return;
    // The content is made only once a path has been chosen, so a cancelled dialog costs nothing.
    const QByteArray csv = m_csvContent ? m_csvContent() : TableText::csv(TableExport::cells(m_model));
    if (!SaveFile::write(*path, csv))
        m_services->message(this, QLatin1String(SaveFile::ErrorMessage), MessageButtons::Ok);
}

void FlexGrid::addMenuAction(QAction *action)
{
    m_menuActions.append(action);
}

QMenu *FlexGrid::createContextMenu()
{
    auto *menu = new QMenu(this);
    QAction *copy = menu->addAction(QStringLiteral("Copy"), this, &FlexGrid::copyToClipboard);
    // Shown in the menu; the key itself is handled in keyPressEvent while the grid has the focus.
    copy->setShortcut(QKeySequence::Copy);
    copy->setShortcutContext(Qt::WidgetShortcut);
    if (m_services)
        menu->addAction(QStringLiteral("Save as CSV..."), this, &FlexGrid::saveAsCsv);
    // The list holds guarded pointers, so an action deleted by its owner reads as null here and is
    // skipped. Adding an action does not hand it to the menu, so it outlives the menu.
    for (QAction *action : std::as_const(m_menuActions)) {
        if (action)
            menu->addAction(action);
    }
    return menu;
}

void FlexGrid::keyPressEvent(QKeyEvent *event)
{
    // Handled before the base class, whose own copy key would take just the current cell.
    if (event == QKeySequence::Copy) {
        copyToClipboard();
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void FlexGrid::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createContextMenu();
    // popup returns while the menu is still open, so the menu deletes itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
    event->accept();
}
