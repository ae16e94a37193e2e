// A random user: a seeded sequence of thousands of actions on the real windows (scroll bars,
// column boxes, the report text, Fill Grid, opening good and bad reports, Calculate, Graph,
// closing windows, saving the column ends). After every action the column ends, the interval
// list, both tables, the open windows, the settings file, the messages shown, the signs beside the
// column ends and the status's word on the table's age must be what the situation before the
// action calls for. A failing seed prints every action that led to it.
//
// TARVEL_RANDOM_SEED and TARVEL_RANDOM_ACTIONS run one other seed, e.g. to explore more.
#include "columns/columnlayout.h"
#include "common/numbers.h"
#include "platform/chartcontrol.h"
#include "report/intervals.h"
#include "support/plainreport.h"
#include "support/startedprogram.h"
#include "volume/ui/form_calculate.h"
#include "volume/ui/form_graph.h"
#include "volume/volumetable.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QPointer>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>

#include <memory>

namespace {

const QString TooBig = QStringLiteral("Value to big: max.= 80");
const QString TooSmall = QStringLiteral("Value too small: min.= 0");
const QString ColumnsOutOfOrder = QStringLiteral("Value cols NOK : Column 1 is bigger then Column 2 !");
const QString TooManyLines = QStringLiteral("Too many lines: max.= 32765");
const QString OpenError = QStringLiteral("There is an error opening the file");
const QString NoData = QStringLiteral("No valid data in Grid !");
const QString SaveError = QStringLiteral("There is an error saving the file !");
const QString SaveQuestion = QStringLiteral(" The Settings are changed !! SAVE ?");
const QString TableOlder = QStringLiteral("The interval table is older than the text: press Fill Grid");

// Report lines laid out for the column ends 20 and 35, and lines that are not.
const QStringList ReportLines{
    QStringLiteral("  100.00 >  101.50         14.31               "),
    QStringLiteral("  101.50 >  103.00          7.73               "),
    QStringLiteral("  103.00 >  104.00                        16.62"),
    QStringLiteral("  104.00 >  106.00          4.75          13.86"),
    QStringLiteral("  106.00 >  107.50         15.90"),
    QStringLiteral("  107.50 >  108.00          0.04               "),
    QStringLiteral("  108.00 >  109.50         -3.20"),
    QStringLiteral("  109.50 >  112.00         abc                 "),
    QStringLiteral("  112.00 >  113.00         1e39"),
    QStringLiteral("  113.00 >  114.50                        NaN"),
    QStringLiteral("  114.50 >  116.00         3,5"),
    QStringLiteral("  116.00 >  118.00"),
    QStringLiteral("Page 2      Depth from - to      Cut      Fill"),
    QStringLiteral("   "),
    QString(),
    QStringLiteral("\t1\t> 2\t"),
    QStringLiteral("single"),
    QStringLiteral("  120.00 >  121.00  \u00e4\u00f6\u00fc  2.5   \u20ac"),
    QString(100, u'7') + QStringLiteral(" > ") + QString(100, u'8'),
};

// Texts typed or pasted into a column box: in range, above 80, below 0, and not numbers.
const QStringList BoxTexts{
    "20",  "35",     "24",     "40",  "60",   "0",    "1",   "80",  "7",     "4.6",   "2.5",    "3.5",
    "040", "40.2",   " 4 5",   "81",  "80.4", "80.5", "200", "1e9", "99999", "1e400", "-1",     "-0.3",
    "-0",  "-40000", "-1e400", "abc", "x12",  "--5",  ".",   "",    " ",     "12abc", "\u00e4", QString(10'000, u'9'),
};

QByteArray crlfJoined(const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += line.toUtf8() + "\r\n";
    return bytes;
}

// A report file of the set offered in the File Open dialog.
struct ReportFile
{
    QString name;
    QString path;
    bool opens; // false: the open fails and shows the open error
};

// The text without the blanks at either end; a tab is no blank.
QString withoutBlanks(QStringView text)
{
    while (text.startsWith(u' '))
        text = text.sliced(1);
    while (text.endsWith(u' '))
        text.chop(1);
    return text.toString();
}

// Fill Grid by the plain rule, slicing and trimming every line followed by CR LF: the list it
// leaves when the column ends are in order and the lines within the limit.
Intervals plainDivision(const QString &text, int e1, int e2)
{
    Intervals list{IntervalRecord{}};
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    for (qsizetype k = 0; k + 1 < lines.size(); ++k) {
        const QString &line = lines[k];
        if (withoutBlanks(line).isEmpty())
            continue; // a line of blanks makes no interval
        IntervalRecord record;
        const QString c1 = withoutBlanks(line.left(e1));
        const qsizetype firstBlank = c1.indexOf(u' ');
        record.InitialDepth = firstBlank < 0 ? c1 : c1.left(firstBlank);
        record.EndDepth = c1.mid(c1.lastIndexOf(u' ') + 1);
        record.CutVolume = withoutBlanks(line.mid(e1, e2 - e1));
        record.FillVolume = withoutBlanks(line.mid(e2));
        list.append(record);
    }
    IntervalRecord closing;
    closing.InitialDepth = list.constLast().EndDepth;
    list.append(closing);
    return list;
}

QList<ReportFile> makeReportFiles(const QString &folder)
{
    QList<ReportFile> files;
    auto add = [&](const QString &name, const QByteArray &bytes) {
        const QString path = folder + QLatin1Char('/') + name;
        TestFiles::write(path, bytes);
        files.append({name, path, true});
    };
    add("cut-fill.txt", crlfJoined(ReportLines.first(6)));
    add("paged.txt", "Page 1\r\nDepth from - to\r\n" + crlfJoined(ReportLines.first(4)) + "\r\nPage 2\r\n"
                         + crlfJoined(ReportLines.mid(4, 2)));
    add("bad-volumes.txt", crlfJoined(ReportLines.mid(6, 6)));
    add("lf-and-cr.txt", "  1.0 >  2.0         1.5\n  2.0 >  3.0         2.5\r  3.0 > 4.0");
    add("commas.txt", "1 > 2, 3 > 4,no\r\n\"5 > 6, quoted\" after\r\n\"unclosed > quote\r\n");
    add("empty.txt", QByteArray());
    add("no-greater-than.txt", "Page 1\r\nnothing here\r\n");
    add("binary.bin", QByteArray("\x00\x01\xff>\xfe\x80,\x00>\x9f\r\x1b>", 13));
    add("nul-bytes.txt", QByteArray("1 >\x00 2   3\r\n\x00\x00>\x00\r\n", 16));
    add("invalid-utf8.txt", "  1 > 2  \xc3\x28  \xff\xfe\r\n\xe2\x82 > \xed\xa0\x80\r\n");
    add("long-line.txt", QByteArray(20'000, 'x') + " > " + QByteArray(200, '9') + "\r\n");

    auto addFailing = [&](const QString &name) { files.append({name, folder + QLatin1Char('/') + name, false}); };
    addFailing("missing.txt");
    QDir(folder).mkdir("folder.txt");
    addFailing("folder.txt");
#ifdef Q_OS_UNIX
    QFile::link(folder + QStringLiteral("/gone.txt"), folder + QStringLiteral("/dangling-link.txt"));
    addFailing("dangling-link.txt");
#endif
    return files;
}

// The column ends and their boxes as the user should see them.
struct ColumnModel
{
    std::array<int, 2> end{};
    std::array<int, 2> bar{};
    std::array<QString, 2> text;
    bool changed = false;
};

// One run of a seed: the program with its windows, the model of what the user should see, and
// the log of the actions so far.
class Session : public QObject, MainWindowControls
{
public:
    explicit Session(quint32 seed)
        : m_random(seed)
    {
        services.folder = m_folder.path();
        services.env.insert(QStringLiteral("USERPROFILE"), m_folder.path());
        m_settingsPath = m_folder.filePath(QStringLiteral("settings.ini"));
        m_savedFile = ColumnSettings::format(40, 60);
        TestFiles::write(m_settingsPath, m_savedFile);
        m_notAFolder = m_reports.filePath(QStringLiteral("plain-file"));
        TestFiles::write(m_notAFolder, "x");
        m_files = makeReportFiles(m_reports.path());

        program = std::make_unique<Program>(services);
        // Connected after the program's own window list, so the volume window's Activate event
        // has run when an activation is noted here.
        connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &Session::noteFocus);
        window = std::make_unique<Form_Tarvel>(*program);
        mainWindow = window.get();
        window->show();
        m_model = {{40, 60}, {40, 60}, {QStringLiteral("40"), QStringLiteral("60")}, false};
        m_title = window->windowTitle();
    }

    ~Session() override
    {
        disconnect(qGuiApp, nullptr, this, nullptr);
        // A seed that failed may leave the volume and chart windows open; they must not outlive
        // the program whose list they show.
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (qobject_cast<Form_Calculate *>(top) || qobject_cast<Form_Graph *>(top))
                delete top;
        }
    }

    // Runs one random action and checks everything after it; empty when all is well.
    QString step(int number);
    // Closes the main window as the user would, answering No to the question.
    QString shutDown();
    QString log() const { return m_log.join(QLatin1Char('\n')); }
    bool ready() { return activate(window.get()); }

    ScriptedServices services;
    std::unique_ptr<Program> program;
    std::unique_ptr<Form_Tarvel> window;

private:
    int pick(int n) { return int(m_random.bounded(n)); }
    template<typename T>
    const T &pickFrom(const QList<T> &list)
    {
        return list.at(pick(int(list.size())));
    }

    bool activate(QWidget *target);
    void settle();
    void noteFocus(QWindow *focus);
    void expect(const QString &message) { m_expected.append(message); }
    void fault(const QString &what) { m_faults.append(what); }

    void moveScrollBar();
    void typeIntoColumnBox();
    void modelTextChange(int slot, const QString &text);
    void modelScrollChange(int slot, int value);
    void editReport();
    void fillGrid();
    void openReport();
    void calculate();
    void graph();
    void closeVolumeWindow();
    void closeChartWindow();
    void saveColumnEnds();

    QString check();
    QString checkColumns();
    QString checkIntervals();
    QString checkWindows();
    QString checkSignsAndStatus();

    QRandomGenerator m_random;
    QTemporaryDir m_folder;
    QTemporaryDir m_reports;
    QString m_settingsPath;
    QString m_notAFolder;
    QByteArray m_savedFile;
    QList<ReportFile> m_files;
    QStringList m_log;

    ColumnModel m_model;
    // The text and the column ends of the last accepted Fill Grid.
    std::optional<QString> m_filledText;
    std::array<int, 2> m_filledEnds{};
    QStringList m_faults;
    QString m_title;
    QString m_lastChosen;
    QStringList m_expected;
    qsizetype m_seenMessages = 0;

    // Activations as the platform reports them: the window that became the active one among the
    // program's windows, and the interval list that the volume window's table was built from.
    QPointer<QWidget> m_lastActive;
    QPointer<QWidget> m_builtWindow;
    Intervals m_builtFrom;
    // What the chart window received when it was created.
    QPointer<QWidget> m_chartWindow;
    QStringList m_chartCategories;
};

bool Session::activate(QWidget *window)
{
    // Every click or key press in a window makes that window the active one first. Becoming
    // active may close it (the volume window refusing the list), so it is watched.
    const QPointer<QWidget> target = window;
    target->activateWindow();
    for (int round = 0; round < 50 && target && QGuiApplication::focusWindow() != target->windowHandle(); ++round)
        QCoreApplication::processEvents();
    return target && QGuiApplication::focusWindow() == target->windowHandle();
}

void Session::settle()
{
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

void Session::noteFocus(QWindow *focus)
{
    if (!focus)
        return;
    QWidget *ours = nullptr;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (top->windowHandle() == focus
            && (top == window.get() || qobject_cast<Form_Calculate *>(top) || qobject_cast<Form_Graph *>(top)))
            ours = top;
    }
    if (!ours || ours == m_lastActive)
        return;
    m_lastActive = ours;
    if (qobject_cast<Form_Calculate *>(ours)) {
        // Each activation rebuilds the table from the list as it is now, or refuses and closes.
        m_builtWindow = ours;
        m_builtFrom = program->model.intervals();
        if (!std::holds_alternative<VolumeLedger>(VolumeLedger::build(m_builtFrom, nullptr)))
            expect(NoData);
    }
}

void Session::moveScrollBar()
{
    const int slot = pick(2);
    HScrollBar *bar = HScrollCol(slot + 1);
    const int before = bar->value();
    switch (pick(3)) {
    case 0: {
        // Often where the reports' columns end, so that many calculations get through.
        const int value = pick(2) == 0 ? QList<int>{20, 35, 20, 35, 24, 40}.at(pick(6)) : pick(81);
        m_log.append(QStringLiteral("release HScrollCol(%1) at %2").arg(slot + 1).arg(value));
        bar->setValue(value);
        break;
    }
    case 1: {
        const bool right = pick(2) == 1;
        m_log.append(QStringLiteral("arrow %1 on HScrollCol(%2)").arg(right ? "right" : "left").arg(slot + 1));
        bar->triggerAction(right ? QAbstractSlider::SliderSingleStepAdd : QAbstractSlider::SliderSingleStepSub);
        break;
    }
    default: {
        const bool right = pick(2) == 1;
        m_log.append(QStringLiteral("track %1 of HScrollCol(%2)").arg(right ? "right" : "left").arg(slot + 1));
        bar->triggerAction(right ? QAbstractSlider::SliderPageStepAdd : QAbstractSlider::SliderPageStepSub);
        break;
    }
    }
    if (bar->value() != before)
        modelScrollChange(slot, bar->value());
}

// The scroll bar's Change event for a new value: the end follows, the box shows the value.
void Session::modelScrollChange(int slot, int value)
{
    ColumnModel &model = m_model;
    model.bar[slot] = value;
    model.end[slot] = value;
    model.changed = true;
    const QString text = QString::number(value);
    if (model.text[slot] != text)
        modelTextChange(slot, text);
}

// The text box's Change event for a new text.
void Session::modelTextChange(int slot, const QString &text)
{
    ColumnModel &model = m_model;
    model.text[slot] = text;
    const double number = leadingNumber(text);
    if (number > 80) {
        expect(TooBig);
        return;
    }
    if (number < 0) {
        expect(TooSmall);
        return;
    }
    const int end = *roundToInt16(number);
    model.end[slot] = end;
    if (model.bar[slot] != end)
        modelScrollChange(slot, end);
    model.changed = true;
}

void Session::typeIntoColumnBox()
{
    const int slot = pick(2);
    TextBox *box = TextCol(slot + 1);
    const QString text = pick(3) == 0 ? (slot == 0 ? QStringLiteral("20") : QStringLiteral("35")) : pickFrom(BoxTexts);
    ColumnModel &model = m_model;
    const QString name = QStringLiteral("TextCol(%1)").arg(slot + 1);
    const QString shown = text.size() > 20 ? QStringLiteral("%1 digits").arg(text.size())
                                           : QLatin1Char('"') + text + QLatin1Char('"');
    // Keystrokes are sent for plain ASCII only; other texts are pasted.
    const bool ascii = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
    int mode = pick(4);
    if (!ascii && mode < 2)
        mode = 2;
    switch (mode) {
    case 0:   // typed over the selected text, one change per keystroke
    case 1: { // typed at the end
        const QString typed = text.left(20);
        m_log.append(QStringLiteral("%1 %2 %3")
                         .arg(mode == 0 ? "type" : "append",
                              typed.size() < text.size() ? QStringLiteral("20 digits") : shown,
                              mode == 0 ? "over the text of " + name : "to " + name));
        if (mode == 0)
            box->selectAll();
        else
            box->end(false);
        for (qsizetype k = 0; k < typed.size(); ++k) {
            QTest::keyClick(box, char(typed[k].unicode()));
            const QString next = k == 0 && mode == 0 ? typed.first(1) : model.text[slot] + typed[k];
            if (next != model.text[slot])
                modelTextChange(slot, next);
        }
        break;
    }
    case 2: { // pasted over the whole text
        m_log.append(QStringLiteral("paste %1 over %2").arg(shown, name));
        box->selectAll();
        box->insert(text);
        const QString pasted = text.left(box->maxLength());
        if (pasted != model.text[slot])
            modelTextChange(slot, pasted);
        break;
    }
    default: // the last character taken back
        m_log.append(QStringLiteral("backspace in %1").arg(name));
        box->end(false);
        QTest::keyClick(box, Qt::Key_Backspace);
        if (!model.text[slot].isEmpty())
            modelTextChange(slot, model.text[slot].chopped(1));
        break;
    }
}

void Session::editReport()
{
    TextArea *edit = TextEdit();
    QTextCursor cursor = edit->textCursor();
    const int length = int(edit->document()->characterCount()) - 1;
    switch (pick(4)) {
    case 0: { // pasted lines with line breaks of every kind, somewhere in the text
        QString lines;
        const int count = 1 + pick(6);
        for (int k = 0; k < count; ++k)
            lines += pickFrom(ReportLines) + pickFrom(QStringList{"\r\n", "\r\n", "\n", "\r"});
        const int at = pick(length + 1);
        m_log.append(QStringLiteral("paste %1 lines at character %2 of the report text").arg(count).arg(at));
        cursor.setPosition(at);
        edit->setTextCursor(cursor);
        QApplication::clipboard()->setText(lines);
        edit->paste();
        break;
    }
    case 1: { // typed characters
        const QString typed = pickFrom(QStringList{"1", " > ", "  ", "12.5", "x", ",", "\"", "\t"});
        const int at = pick(length + 1);
        m_log.append(QStringLiteral("type \"%1\" at character %2 of the report text").arg(typed, QString::number(at)));
        cursor.setPosition(at);
        edit->setTextCursor(cursor);
        QTest::keyClicks(edit, typed);
        if (pick(3) == 0)
            QTest::keyClick(edit, Qt::Key_Return);
        break;
    }
    case 2: { // a stretch deleted
        const int from = pick(length + 1);
        const int to = std::min(length, from + pick(80));
        m_log.append(QStringLiteral("delete characters %1 to %2 of the report text").arg(from).arg(to));
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        edit->setTextCursor(cursor);
        QTest::keyClick(edit, Qt::Key_Backspace);
        break;
    }
    default: { // the whole text replaced by a pasted report
        QStringList lines;
        const int count = pick(12);
        for (int k = 0; k < count; ++k)
            lines.append(pick(3) == 0 ? pickFrom(ReportLines) : ReportLines.at(pick(6)));
        QString text = lines.join(QStringLiteral("\r\n"));
        if (pick(4) != 0)
            text += QStringLiteral("\r\n");
        m_log.append(QStringLiteral("select all and paste a report of %1 lines").arg(count));
        edit->selectAll();
        QApplication::clipboard()->setText(text);
        edit->paste();
        break;
    }
    }
}

void Session::fillGrid()
{
    m_log.append(QStringLiteral("click Fill Grid"));
    const QString text = TextEdit()->text();
    const int e1 = m_model.end[0];
    const int e2 = m_model.end[1];
    const Intervals before = program->model.intervals();
    // Lines of blanks alone make no interval and do not count.
    qsizetype processed = 0;
    const QList<QStringView> lines = QStringView(text).split(u"\r\n");
    for (qsizetype k = 0; k + 1 < lines.size(); ++k)
        processed += std::all_of(lines[k].begin(), lines[k].end(), [](QChar c) { return c == u' '; }) ? 0 : 1;

    const bool refused = e1 >= e2 || processed > 32765;
    if (e1 >= e2)
        expect(ColumnsOutOfOrder);
    else if (refused)
        expect(TooManyLines);
    QTest::mouseClick(ComFillGrid(), Qt::LeftButton);

    const Intervals expected = refused ? before : plainDivision(text, e1, e2);
    if (program->model.intervals() != expected)
        fault(QStringLiteral("Intervals is not the division of the text at the click at %1 and %2").arg(e1).arg(e2));
    if (!refused) {
        m_filledText = text;
        m_filledEnds = {e1, e2};
    }
}

void Session::openReport()
{
    const bool cancel = pick(6) == 0;
    const ReportFile file = pickFrom(m_files);
    if (cancel) {
        m_log.append(QStringLiteral("click the open button and cancel"));
        services.cancelDialog();
    } else {
        m_log.append(QStringLiteral("open %1").arg(file.name));
        services.chooseFile(file.path);
    }
    const QString textBefore = TextEdit()->text();
    const qsizetype dialogs = services.dialogs.size();
    if (!cancel && !file.opens)
        expect(OpenError);
    QTest::mouseClick(ComOpen(), Qt::LeftButton);

    if (services.dialogs.size() != dialogs + 1) {
        fault(QStringLiteral("the File Open dialog shown once"));
        return;
    }
    const FileOpenRequest &request = services.dialogs.constLast();
    if (request.title != QLatin1String("Open a file...")
        || request.filter != QLatin1String("Text (.txt)|*.txt|All files (*)|*")
        || request.initDir != m_folder.path() + QStringLiteral("/My Documents") || request.fileName != m_lastChosen)
        fault(QStringLiteral("the dialog set up with the last chosen name %1").arg(m_lastChosen));

    if (cancel) {
        if (TextEdit()->text() != textBefore)
            fault(QStringLiteral("the report text kept after a cancel"));
        return;
    }
    m_lastChosen = file.path;
    if (file.opens) {
        m_title += QStringLiteral(" => ") + file.path;
        // The text area reads a no-break space as a blank, as plain text does.
        if (TextEdit()->text() != plainReport(TestFiles::read(file.path)).text().replace(QChar::Nbsp, u' '))
            fault(QStringLiteral("the items with > of %1 in the text area").arg(file.name));
    } else if (!TextEdit()->text().isEmpty()) {
        fault(QStringLiteral("an empty text area after the failed open"));
    }
}

void Session::calculate()
{
    m_log.append(QStringLiteral("click Calculate"));
    QTest::mouseClick(Com_Calculate(), Qt::LeftButton);
}

void Session::graph()
{
    const QPointer<Form_Calculate> calc = window->calculateWindow();
    if (!calc) {
        calculate();
        return;
    }
    m_log.append(QStringLiteral("click Graph"));
    activate(calc);
    if (!calc || !calc->isVisible())
        return; // becoming active it refused the list and closed
    if (QGuiApplication::focusWindow() != calc->windowHandle()) {
        fault(QStringLiteral("the volume window could not be made the active one"));
        return;
    }
    const bool wasOpen = program->graph.window() != nullptr;
    QTest::mouseClick(ComGraph(calc), Qt::LeftButton);
    settle();
    if (!calc)
        return;

    // The chart table is the volume table as it stands: a label row, then volume and depth.
    const FlexGrid &grid = *GridCalc(calc);
    const ChartTable &table = program->model.chartTable();
    bool same = table.rows() == grid.rows() && table.columns() == 2 && !table.cell(1, 1)
                && table.cell(1, 2) == QStringLiteral("depth");
    for (int r = 1; same && r < grid.rows(); ++r)
        same = table.cell(r + 1, 1) == grid.textMatrix(r, 1) && table.cell(r + 1, 2) == grid.textMatrix(r, 0);
    if (!same)
        fault(QStringLiteral("the chart table is not a copy of the volume table"));

    Form_Graph *chart = program->graph.window();
    if (!chart || !chart->isVisible()) {
        fault(QStringLiteral("Graph left no chart window open"));
        return;
    }
    if (!wasOpen)
        m_chartWindow = chart;
    m_chartCategories.clear();
    for (int r = 2; r <= table.rows(); ++r)
        m_chartCategories.append(table.cell(r, 1).value_or(QString()));
}

void Session::closeVolumeWindow()
{
    Form_Calculate *calc = window->calculateWindow();
    if (!calc) {
        calculate();
        return;
    }
    m_log.append(QStringLiteral("close the volume window"));
    calc->close();
}

void Session::closeChartWindow()
{
    Form_Graph *chart = program->graph.window();
    if (!chart) {
        graph();
        return;
    }
    m_log.append(QStringLiteral("close the chart window"));
    chart->close();
}

void Session::saveColumnEnds()
{
    if (pick(3) == 0) {
        m_log.append(QStringLiteral("save the column ends where they cannot be written"));
        services.folder = m_notAFolder;
        expect(SaveError);
        QTest::mouseClick(ComSaveSettings(), Qt::LeftButton);
        services.folder = m_folder.path();
        if (TestFiles::read(m_notAFolder) != "x")
            fault(QStringLiteral("the plain file in the way was changed"));
    } else {
        m_log.append(QStringLiteral("save the column ends"));
        QTest::mouseClick(ComSaveSettings(), Qt::LeftButton);
        m_savedFile = ColumnSettings::format(qint16(m_model.end[0]), qint16(m_model.end[1]));
    }
}

QString Session::step(int number)
{
    m_expected.clear();
    m_faults.clear();
    const int roll = pick(100);
    // The actions in the main window first make it the active one.
    const bool inMainWindow = roll < 78;
    if (inMainWindow && !activate(window.get()))
        return QStringLiteral("the main window could not be made the active one");

    if (roll < 14)
        moveScrollBar();
    else if (roll < 34)
        typeIntoColumnBox();
    else if (roll < 48)
        editReport();
    else if (roll < 60)
        fillGrid();
    else if (roll < 67)
        openReport();
    else if (roll < 74)
        calculate();
    else if (roll < 78)
        saveColumnEnds();
    else if (roll < 90)
        graph();
    else if (roll < 95)
        closeVolumeWindow();
    else
        closeChartWindow();
    settle();
    m_log.last().prepend(QStringLiteral("#%1 ").arg(number));

    const QString fault = check();
    return fault;
}

QString Session::check()
{
    if (!m_faults.isEmpty())
        return m_faults.join(QLatin1Char('\n'));
    // The messages shown by this action, exactly and in order.
    QStringList shown;
    for (qsizetype k = m_seenMessages; k < services.messages.size(); ++k)
        shown.append(services.messages[k].text);
    m_seenMessages = services.messages.size();
    if (shown != m_expected)
        return QStringLiteral("messages shown: [%1]\nexpected: [%2]").arg(shown.join(" | "), m_expected.join(" | "));

    if (QString fault = checkColumns(); !fault.isEmpty())
        return fault;
    if (QString fault = checkIntervals(); !fault.isEmpty())
        return fault;
    if (QString fault = checkWindows(); !fault.isEmpty())
        return fault;
    if (QString fault = checkSignsAndStatus(); !fault.isEmpty())
        return fault;
    if (TestFiles::read(m_settingsPath) != m_savedFile)
        return QStringLiteral("settings.ini holds %1, expected %2")
            .arg(QString::fromLatin1(TestFiles::read(m_settingsPath).toHex()),
                 QString::fromLatin1(m_savedFile.toHex()));
    if (window->windowTitle() != m_title)
        return QStringLiteral("title \"%1\", expected \"%2\"").arg(window->windowTitle(), m_title);
    return {};
}

QString Session::checkColumns()
{
    const ColumnModel &model = m_model;
    for (int i : {1, 2}) {
        const int slot = i - 1;
        const int end = columns().ColEnd(i);
        const int bar = HScrollCol(slot + 1)->value();
        if (end < 0 || end > 80 || end != bar)
            return QStringLiteral("ColEnd(%1) = %2 with its scroll bar at %3").arg(i).arg(end).arg(bar);
        if (end != model.end[slot] || TextCol(slot + 1)->text() != model.text[slot])
            return QStringLiteral("ColEnd(%1) = %2 showing \"%3\", expected %4 showing \"%5\"")
                .arg(i)
                .arg(end)
                .arg(TextCol(slot + 1)->text().left(40), QString::number(model.end[slot]), model.text[slot].left(40));
        const float left = ColumnLayout::markerLeft(end);
        if (columns().FrameLeft(i) != left)
            return QStringLiteral("FrameCol(%1) at %2 twips, expected %3").arg(i).arg(columns().FrameLeft(i)).arg(left);
    }
    if (columns().SettingsChanged() != model.changed)
        return QStringLiteral("SettingsChanged is %1").arg(columns().SettingsChanged());
    return {};
}

QString Session::checkIntervals()
{
    const Intervals &intervals = program->model.intervals();
    const FlexGrid &grid = *GridTarvel();
    if (!intervals.isEmpty()) {
        if (intervals.size() < 2 || !(intervals.constFirst() == IntervalRecord{}))
            return QStringLiteral("Intervals without its empty placeholder and closing record");
        const IntervalRecord &closing = intervals.constLast();
        if (closing.InitialDepth != intervals.at(intervals.size() - 2).EndDepth || !closing.EndDepth.isEmpty()
            || !closing.CutVolume.isEmpty() || !closing.FillVolume.isEmpty())
            return QStringLiteral("the closing record does not carry the last end depth alone");
    }
    // The table mirrors the list row for row, under its header row.
    const int rows = intervals.isEmpty() ? 1 : int(intervals.size());
    if (grid.rows() != rows || grid.model()->rowCount() != rows - 1)
        return QStringLiteral("GridTarvel has %1 rows for %2 list elements").arg(grid.rows()).arg(intervals.size());
    const QStringList headers{"Initial Depth", "End Depth", "Cut Volume", "Fill Volume"};
    for (int c = 0; c < 4; ++c) {
        if (grid.textMatrix(0, c) != headers[c])
            return QStringLiteral("GridTarvel header %1 is \"%2\"").arg(c).arg(grid.textMatrix(0, c));
    }
    for (int r = 1; r < rows; ++r) {
        const IntervalRecord &record = intervals[r];
        const QStringList cells{record.InitialDepth, record.EndDepth, record.CutVolume, record.FillVolume};
        for (int c = 0; c < 4; ++c) {
            if (grid.textMatrix(r, c) != cells[c])
                return QStringLiteral("GridTarvel(%1, %2) is \"%3\", the list holds \"%4\"")
                    .arg(r)
                    .arg(c)
                    .arg(grid.textMatrix(r, c), cells[c]);
        }
    }
    return {};
}

QString Session::checkWindows()
{
    int volumeWindows = 0;
    int chartWindows = 0;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (qobject_cast<Form_Calculate *>(top))
            ++volumeWindows;
        if (qobject_cast<Form_Graph *>(top))
            ++chartWindows;
        if ((qobject_cast<Form_Calculate *>(top) || qobject_cast<Form_Graph *>(top)) && !top->isVisible())
            return QStringLiteral("%1 closed but not destroyed").arg(top->objectName());
    }
    if (volumeWindows > 1 || chartWindows > 1)
        return QStringLiteral("%1 volume and %2 chart windows").arg(volumeWindows).arg(chartWindows);
    if (program->windows.count() != 1 + volumeWindows + chartWindows)
        return QStringLiteral("the window list holds %1 windows").arg(program->windows.count());

    if (Form_Calculate *calc = window->calculateWindow()) {
        if (calc != m_builtWindow)
            return QStringLiteral("the volume window is open but never became active");
        const auto built = VolumeLedger::build(m_builtFrom, nullptr);
        const auto *table = std::get_if<VolumeLedger>(&built);
        if (!table)
            return QStringLiteral("the volume window stays open on a list it refused");
        const FlexGrid &grid = *GridCalc(calc);
        if (grid.rows() != table->rowCount() + 1 || grid.textMatrix(0, 0) != QLatin1String("Depth")
            || grid.textMatrix(0, 1) != QLatin1String("Volume"))
            return QStringLiteral("GridCalc has %1 rows for %2 volume rows").arg(grid.rows()).arg(table->rowCount());
        for (int r = 1; r < grid.rows(); ++r) {
            const QString depth = table->depthText(r - 1);
            const QString volume = table->volumeText(r - 1);
            if (grid.textMatrix(r, 0) != depth || grid.textMatrix(r, 1) != volume)
                return QStringLiteral("GridCalc row %1 is %2 | %3, expected %4 | %5")
                    .arg(r)
                    .arg(grid.textMatrix(r, 0), grid.textMatrix(r, 1), depth, volume);
        }
    }

    // The chart shows the table of the last "Graph", whether that opened its window or found it open.
    if (Form_Graph *chart = program->graph.window()) {
        if (chart != m_chartWindow)
            return QStringLiteral("a chart window that no Graph click opened");
        if (ChartCalc(chart)->categoryLabels() != m_chartCategories || ChartCalc(chart)->seriesCount() != 1
            || ChartCalc(chart)->seriesLabel(0) != QLatin1String("depth"))
            return QStringLiteral("the chart shows [%1], it received [%2]")
                .arg(ChartCalc(chart)->categoryLabels().join(' '), m_chartCategories.join(' '));
    }
    return {};
}

// A sign says something exactly when its column end cuts a line of the text or its box shows a
// text that is not the end in effect, and the sign of End Column 1 also when a line holds a tab;
// the status says the table is older than the text exactly when the text or a column end differs
// from the last Fill Grid's.
QString Session::checkSignsAndStatus()
{
    const QString text = TextEdit()->text();
    const QList<QStringView> lines = QStringView(text).split(u"\r\n");
    bool tab = false;
    for (qsizetype k = 0; k + 1 < lines.size() && !tab; ++k)
        tab = lines[k].contains(u'\t');
    for (int slot : {0, 1}) {
        const int end = m_model.end[slot];
        bool cut = false;
        for (qsizetype k = 0; k + 1 < lines.size() && !cut; ++k)
            cut = end > 0 && end < lines[k].size() && lines[k][end - 1] != u' ' && lines[k][end] != u' ';
        const double number = leadingNumber(m_model.text[slot]);
        const bool applied = number >= 0 && number <= 80 && *roundToInt16(number) == end;
        const QString warning = SignCol(slot + 1)->accessibleDescription();
        const bool quiet = !cut && applied && !(slot == 0 && tab);
        if (warning.isEmpty() != quiet || SignCol(slot + 1)->isHidden() != warning.isEmpty())
            return QStringLiteral("the sign of End Column %1 says \"%2\"; a cut: %3, the box applied: %4")
                .arg(slot + 1)
                .arg(warning, cut ? "yes" : "no", applied ? "yes" : "no");
    }
    const bool older = m_filledText ? text != *m_filledText || m_model.end != m_filledEnds : !text.isEmpty();
    if (Status()->status().endsWith(TableOlder) != older)
        return QStringLiteral("the status \"%1\" while the table is %2 the text")
            .arg(Status()->status(), older ? "older than" : "as new as");
    return {};
}

QString Session::shutDown()
{
    m_log.append(QStringLiteral("close the main window, answering No"));
    m_expected.clear();
    if (m_model.changed)
        expect(SaveQuestion);
    services.answer(MessageAnswer::No);
    window->close();
    settle();
    QStringList shown;
    for (qsizetype k = m_seenMessages; k < services.messages.size(); ++k)
        shown.append(services.messages[k].text);
    if (shown != m_expected)
        return QStringLiteral("messages shown: [%1]\nexpected: [%2]").arg(shown.join(" | "), m_expected.join(" | "));
    if (program->windows.count() != 1 || window->calculateWindow() || program->graph.window())
        return QStringLiteral("windows left open after the main window closed");
    if (TestFiles::read(m_settingsPath) != m_savedFile)
        return QStringLiteral("settings.ini changed although the answer was No");
    return {};
}

QtMessageHandler qtTestHandler = nullptr;

// The offscreen platform cannot raise a window and says so at every Calculate and Graph.
void withoutRaiseWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message == QLatin1String("This plugin does not support raise()"))
        return;
    qtTestHandler(type, context, message);
}

} // namespace

class TestRandomUser : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void actions_data();
    void actions();
};

void TestRandomUser::initTestCase()
{
    qtTestHandler = qInstallMessageHandler(withoutRaiseWarnings);
}

void TestRandomUser::actions_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("count");

    const QByteArray seed = qgetenv("TARVEL_RANDOM_SEED");
    if (!seed.isEmpty()) {
        const int count = qEnvironmentVariableIsSet("TARVEL_RANDOM_ACTIONS")
                              ? qEnvironmentVariableIntValue("TARVEL_RANDOM_ACTIONS")
                              : 1000;
        QTest::newRow(("seed " + seed).constData()) << quint32(seed.toUInt()) << count;
        return;
    }
    QTest::newRow("seed 1") << quint32(1) << 1000;
    QTest::newRow("seed 2") << quint32(2) << 1000;
    QTest::newRow("seed 3") << quint32(3) << 1000;
}

void TestRandomUser::actions()
{
    QFETCH(quint32, seed);
    QFETCH(int, count);

    Session session(seed);
    QVERIFY(QTest::qWaitForWindowExposed(session.window.get()));
    QVERIFY2(session.ready(), "the main window never became the active one");
    for (int k = 1; k <= count; ++k) {
        const QString fault = session.step(k);
        if (!fault.isEmpty())
            QFAIL(qPrintable(
                QStringLiteral("seed %1, after these actions:\n%2\n%3").arg(seed).arg(session.log(), fault)));
    }
    const QString fault = session.shutDown();
    if (!fault.isEmpty())
        QFAIL(qPrintable(QStringLiteral("seed %1, after these actions:\n%2\n%3").arg(seed).arg(session.log(), fault)));
}

QTEST_MAIN(TestRandomUser)
#include "tst_random_user.moc"
