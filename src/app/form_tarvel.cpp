/*
 * Builds the main window and turns its signals into operations on the shared report model. A load
 * puts text into the text area and keeps its path and printed totals; Fill Grid passes these with
 * the two column ends to the model, whose division then fills the grid. Operations leave their
 * message in m_said and call runChecks(), which rebuilds the warning signs and the status line,
 * while edits and moved column ends queue that same check. The model's origin records the text and
 * ends last divided, and links between text lines, grid rows and the volume window depend on it
 * still matching.
 */
#include "app/form_tarvel.h"

#include "app/pictures.h"
#include "app/program.h"
#include "columns/columnchecks.h"
#include "columns/columnlayout.h"
#include "columns/columnsettings.h"
#include "columns/endwarnings.h"
#include "columns/ui/columnends.h"
#include "columns/ui/markerdrag.h"
#include "common/appinfo.h"
#include "common/numbers.h"
#include "platform/controls.h"
#include "platform/filedrop.h"
#include "platform/flexgrid.h"
#include "platform/fonts.h"
#include "platform/services.h"
#include "platform/tints.h"
#include "platform/twips.h"
#include "report/intervals.h"
#include "report/statustexts.h"
#include "report/ui/reportactions.h"
#include "volume/ui/form_calculate.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>

namespace {

// Red and Blue serve twice, for the marker bars and for the cut marks in the text, so that a mark
// shows which column end cuts there.
const QColor Red(255, 0, 0);
const QColor Blue(0, 0, 255);
const QColor LightRed(255, 192, 192);
const QColor LightCyan(192, 255, 255);

// The status line stands under the window's client area, which grows by its height and a margin.
constexpr int StatusTop = 8970;

// The tens digit stands over the 0 of the line below: nine spaces and then 1 put the 1 in column
// 10. The two strings must keep this alignment, and they number 80 columns.
const QString RulerLine1 = QStringLiteral(
    "         1         2         3         4         5         6         7         8");
const QString RulerLine2 = QStringLiteral(
    "12345678901234567890123456789012345678901234567890123456789012345678901234567890");

// Shared by the button's shortcut, the filter that keeps the key from the text controls and the
// sign texts that name it, so that a change here reaches all three.
const QKeySequence SuggestKey(Qt::CTRL | Qt::Key_E);

// Takes the position and size in twips and hands the widget back in its own type, so that
// creating, naming and placing it fit in one expression.
template<typename W>
W *place(W *widget, const char *name, int left, int top, int width, int height)
{
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(Twips::toPixels(left, top, width, height));
    return widget;
}

// Works on a copy of the widget's palette, so the other roles keep their colours.
void setColour(QWidget *widget, QPalette::ColorRole role, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

void describe(QWidget *widget, const QString &name)
{
    widget->setAccessibleName(name);
}

// A button's key, run through its click, so the key does what the button does; the tooltip
// names the key as the system writes it.
void addShortcut(QWidget *window, QPushButton *button, const QString &tip, const QList<QKeySequence> &keys)
{
    // A platform may bind no key to a standard action; the button then has a plain tooltip and no
    // shortcut object.
    if (keys.isEmpty()) {
        button->setToolTip(tip);
        return;
    }
    auto *shortcut = new QShortcut(window);
    shortcut->setKeys(keys);
    QObject::connect(shortcut, &QShortcut::activated, button, &QPushButton::click);
    // With several keys the tooltip names just the first, though each of them works.
    button->setToolTip(QStringLiteral("%1 (%2)").arg(tip, keys.constFirst().toString(QKeySequence::NativeText)));
}

// Keeps a key of the window from being taken by a text control as one of its editing keys: in
// the text controls of X11 desktops Ctrl+E moves to the end of the line.
class WindowKey : public QObject
{
public:
    WindowKey(const QKeySequence &key, QObject *parent)
        : QObject(parent)
        , m_key(key)
    {
    }

protected:
    // Qt first offers a key to the focused control as a ShortcutOverride event, and a control that
    // accepts it gets the key as ordinary typing. Returning true keeps the event from the control,
    // and leaving it ignored lets the shortcut go on.
    bool eventFilter(QObject *, QEvent *event) override
    {
        // The type is tested first because the cast to QKeyEvent is valid only for key events.
        if (event->type() != QEvent::ShortcutOverride
            || QKeySequence(static_cast<QKeyEvent *>(event)->keyCombination()) != m_key)
            return false;
        event->ignore(); // the window's shortcut takes it
        return true;
    }

private:
    QKeySequence m_key;
};

// The captions' boxes are sized for a small dialog font; where the system's font is wider, the
// captions get a smaller size so that each is read whole before its text box. Both take the size
// that the one with less room needs, so that they look alike.
void fitCaptions(const std::array<QLabel *, 2> &labels, const std::array<int, 2> &before)
{
    // The room for a caption ends at its own width or at its text box, whichever comes first.
    // Label1 starts at 1380 twips and is 1395 wide, but its box starts at 2460, so it has 1080;
    // Label2 has 1080 before its box but is only 1035 wide, so its width decides.
    QFont font = labels[0]->font();
    const auto fits = [&] {
        for (int k = 0; k < 2; ++k) {
            const int room = qMin(labels[k]->width(), before[k] - labels[k]->x());
            if (QFontMetrics(font).horizontalAdvance(labels[k]->text()) > room)
                return false;
        }
        return true;
    };
    // Shrinks by half points, as from 9 to 8.5, and stops at 6.5 or just below even if a caption
    // still does not fit. A font sized in pixels reports a point size of -1, so it is left as it
    // is.
    while (!fits() && font.pointSizeF() > 6.5)
        font.setPointSizeF(font.pointSizeF() - 0.5);
    for (QLabel *label : labels)
        label->setFont(font);
}

} // namespace

Form_Tarvel::Form_Tarvel(Program &program, QWidget *parent)
    : QWidget(parent)
    , m_program(program)
{
    setObjectName(QStringLiteral("Form_Tarvel"));
    setWindowIcon(Pictures::icon());
    // The status line adds its height under the client area of 10530 x 8970 twips.
    const QRect client = Twips::toPixels(0, 0, 10530, StatusTop + StatusLine::HeightTwips + StatusLine::MarginTwips);
    resize(client.size());
    // closeEvent() unloads the windows from index 1 up and so counts on this one standing at index
    // 0: it has to be added before the others.
    m_program.windows.add(this);

    // Form_Load() fills the ruler and the grid and uses m_columns, all of which are null until
    // createControls() has run.
    createControls();
    Form_Load();
}

Form_Tarvel::~Form_Tarvel() = default;

Form_Calculate *Form_Tarvel::calculateWindow() const
{
    // The QPointer turns null by itself when the volume window is destroyed, so callers must test
    // the result.
    return m_calculate;
}

// The order matters here: captions are fitted once their text boxes have a place, the markers are
// raised once the controls they overlap exist, and ColumnEnds gets its controls ready made.
// Signals are connected last, so that setting up the controls runs none of this window's handlers.
void Form_Tarvel::createControls()
{
    const QFont fixed = Fonts::fixedPitch();

    ComOpen = place(new QPushButton(this), "ComOpen", 60, 60, 375, 375);
    ComOpen->setIcon(Pictures::openFolder());
    ComOpen->setIconSize(QSize(16, 16));
    describe(ComOpen, QStringLiteral("Open report"));

    ComSaveSettings = place(new QPushButton(this), "ComSaveSettings", 9900, 60, 375, 375);
    ComSaveSettings->setIcon(Pictures::diskette());
    ComSaveSettings->setIconSize(QSize(16, 16));
    describe(ComSaveSettings, QStringLiteral("Save column ends"));

    TextRuler = place(new TextArea(this), "TextRuler", 180, 540, 10155, 495);
    TextRuler->setFont(fixed);
    TextRuler->setFrameShape(QFrame::NoFrame);
    TextRuler->setReadOnly(true);
    TextRuler->setLineWrapMode(QPlainTextEdit::NoWrap);
    TextRuler->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    TextRuler->document()->setDocumentMargin(0);
    TextRuler->setBackgroundRole(QPalette::Button);
    setColour(TextRuler, QPalette::Base, palette().color(QPalette::Button));
    describe(TextRuler, QStringLiteral("Column ruler"));

    TextEdit = place(new TextArea(this), "TextEdit", ColumnLayout::TextEditLeft, 960, 10275, 3375);
    TextEdit->setFont(fixed);
    TextEdit->setTabChangesFocus(true);
    describe(TextEdit, QStringLiteral("Report text"));
    // The decimal mark the numbers are read with: the report's own unless the user says otherwise.
    auto *marks = new QActionGroup(this);
    for (const auto &[text, mark] :
         {std::pair{"Decimal comma", DecimalMark::Comma}, std::pair{"Decimal point", DecimalMark::Point},
          std::pair{"As the report shows", DecimalMark::Locale}}) {
        QAction *choice = marks->addAction(QLatin1String(text));
        choice->setCheckable(true);
        // Setting the check mark does not emit triggered, which comes only from a user's choice,
        // so the model's mark is shown here without being set again.
        choice->setChecked(mark == m_program.model.decimalMark());
        connect(choice, &QAction::triggered, this, [this, mark] { TextEdit_DecimalMark(mark); });
        TextEdit->addMenuAction(choice);
    }
    auto *apart = new QAction(this);
    apart->setSeparator(true);
    TextEdit->addMenuAction(apart);
    auto *saveText = new QAction(QStringLiteral("Save text as..."), this);
    connect(saveText, &QAction::triggered, this, &Form_Tarvel::TextEdit_SaveTextAs);
    TextEdit->addMenuAction(saveText);

    const std::array<QColor, 2> markerColours{Red, Blue};
    const std::array<int, 2> markerLefts{240, 420};
    for (int i = 0; i < 2; ++i) {
        // Object names count from 1 while the arrays count from 0; the same holds for the text
        // boxes, scroll bars and signs below.
        FrameCol[i] = place(new ColourBar(markerColours[i], this), i == 0 ? "FrameCol(1)" : "FrameCol(2)",
                            markerLefts[i], 900, 30, 3435);
    }

    Label1 = place(new QLabel(QStringLiteral("End Column 1"), this), "Label1", 1380, 4500, 1395, 255);
    Label2 = place(new QLabel(QStringLiteral("End Column 2"), this), "Label2", 4500, 4500, 1035, 255);

    const std::array<int, 2> boxLefts{2460, 5580};
    const std::array<int, 2> barLefts{3300, 6420};
    const std::array<QColor, 2> boxColours{LightRed, LightCyan};
    for (int i = 0; i < 2; ++i) {
        const QString name = QStringLiteral("End Column %1").arg(i + 1);
        TextCol[i] = place(new TextBox(this), i == 0 ? "TextCol(1)" : "TextCol(2)", boxLefts[i], 4440, 795, 315);
        TextCol[i]->setAlignment(Qt::AlignCenter);
        setColour(TextCol[i], QPalette::Base, boxColours[i]);
        describe(TextCol[i], name);

        HScrollCol[i] = place(new HScrollBar(this), i == 0 ? "HScrollCol(1)" : "HScrollCol(2)", barLefts[i], 4500, 495,
                              255);
        // The range goes before the value, since a scroll bar clamps its value to the range it has
        // at that moment.
        HScrollCol[i]->setRange(ColumnLayout::MinEnd, ColumnLayout::MaxEnd);
        HScrollCol[i]->setSingleStep(1);
        // A page step of 1 makes a click beside the slider move the end by one column, just as the
        // arrows do.
        HScrollCol[i]->setPageStep(1);
        HScrollCol[i]->setValue(ColumnLayout::ScrollBarStart);
        HScrollCol[i]->setFocusPolicy(Qt::StrongFocus);
        describe(HScrollCol[i], name);
    }
    // A sign right of each scroll bar, clear of the next caption.
    const std::array<int, 2> signLefts{3840, 6960};
    for (int i = 0; i < 2; ++i) {
        SignCol[i] = place(new WarningSign(this), i == 0 ? "SignCol(1)" : "SignCol(2)", signLefts[i], 4470, 300, 300);
        describe(SignCol[i], QStringLiteral("End Column %1 check").arg(i + 1));
    }
    Label1->setBuddy(TextCol[0]);
    Label2->setBuddy(TextCol[1]);
    fitCaptions({Label1, Label2}, {TextCol[0]->x(), TextCol[1]->x()});

    ComSuggestEnds = place(new QPushButton(QStringLiteral("Suggest column ends"), this), "ComSuggestEnds", 7380, 4440,
                           1995, 315);
    describe(ComSuggestEnds, QStringLiteral("Suggest column ends"));

    ComFillGrid = place(new QPushButton(QStringLiteral("Fill Grid"), this), "ComFillGrid", 1620, 4920, 2115, 375);
    describe(ComFillGrid, QStringLiteral("Fill Grid"));

    GridTarvel = new FlexGrid(this);
    GridTarvel->setObjectName(QStringLiteral("GridTarvel"));
    GridTarvel->setTwipsGeometry(120, 5340, 8895, 3495);
    GridTarvel->setFont(fixed);
    describe(GridTarvel, QStringLiteral("Intervals"));

    Com_Calculate = place(new QPushButton(QStringLiteral("Calculate"), this), "Com_Calculate", 9300, 6660, 1035, 375);
    describe(Com_Calculate, QStringLiteral("Calculate"));

    Status = place(new StatusLine(this), "Status", 120, StatusTop, 10290, StatusLine::HeightTwips);
    describe(Status, QStringLiteral("Status"));

    // The markers show over the text and the ruler.
    for (ColourBar *frame : FrameCol)
        frame->raise();

    // This list is the Tab order, which follows neither the layout nor the order of creation: the
    // second scroll bar comes before its text box.
    const QList<QWidget *> focusOrder{GridTarvel,    TextEdit,        TextCol[0],    HScrollCol[0],
                                      HScrollCol[1], TextCol[1],      TextRuler,     ComFillGrid,
                                      ComOpen,       ComSaveSettings, Com_Calculate, ComSuggestEnds};
    // Each widget is chained to the one before it, so the loop starts at 1: twelve widgets need
    // eleven links.
    for (qsizetype k = 1; k < focusOrder.size(); ++k)
        setTabOrder(focusOrder[k - 1], focusOrder[k]);
    GridTarvel->setFocus();

    m_columns = new ColumnEnds(m_program.services, this, TextEdit, {HScrollCol[0], TextCol[0], FrameCol[0]},
                               {HScrollCol[1], TextCol[1], FrameCol[1]});

    new MarkerDrag(*m_columns, TextEdit, TextRuler);

    connect(m_columns, &ColumnEnds::changed, this, &Form_Tarvel::ColumnEnds_Change);
    // Loading a report changes the text too and so passes through here, which is why loaded()
    // makes its suggestion only after the new text is in place.
    connect(TextEdit, &QPlainTextEdit::textChanged, this, [this] {
        m_loadSuggestion.reset();
        scheduleChecks();
    });
    TextEdit->setMarkSource([this](int line, QStringView text) { return cutMarks(line, text); });
    connect(GridTarvel, &FlexGrid::rowChosen, this, &Form_Tarvel::GridTarvel_RowChosen);
    connect(TextEdit, &TextArea::lineClicked, this, &Form_Tarvel::TextEdit_LineClicked);

    connect(ComOpen, &QPushButton::clicked, this, &Form_Tarvel::ComOpen_Click);
    connect(ComSaveSettings, &QPushButton::clicked, m_columns, &ColumnEnds::SaveColumnSettings);
    connect(m_columns, &ColumnEnds::saved, this, &Form_Tarvel::ColumnEnds_Saved);
    connect(ComFillGrid, &QPushButton::clicked, this, &Form_Tarvel::ComFillGrid_Click);
    connect(ComSuggestEnds, &QPushButton::clicked, this, &Form_Tarvel::ComSuggestEnds_Click);
    connect(Com_Calculate, &QPushButton::clicked, this, &Form_Tarvel::Com_Calculate_Click);

    createShortcuts();
    GridTarvel->setServices(&m_program.services);
    auto *drop = new FileDrop(this);
    connect(drop, &FileDrop::dropped, this, &Form_Tarvel::openReport);
}

void Form_Tarvel::createShortcuts()
{
    addShortcut(this, ComOpen, QStringLiteral("Open report"), QKeySequence::keyBindings(QKeySequence::Open));
    addShortcut(this, ComSaveSettings, QStringLiteral("Save column ends"),
                QKeySequence::keyBindings(QKeySequence::Save));
    // Enter on the keypad as well as Return.
    addShortcut(this, ComFillGrid, QStringLiteral("Fill Grid"),
                {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)});
    addShortcut(this, Com_Calculate, QStringLiteral("Calculate"), {QKeySequence(Qt::Key_F9)});
    addShortcut(this, ComSuggestEnds, QStringLiteral("Suggest column ends"), {SuggestKey});
    // An event filter sees only the objects it is installed on, so a text control added to this
    // window needs it as well to leave the key to the shortcut.
    auto *suggestKey = new WindowKey(SuggestKey, this);
    for (QWidget *text : {static_cast<QWidget *>(TextEdit), static_cast<QWidget *>(TextRuler),
                          static_cast<QWidget *>(TextCol[0]), static_cast<QWidget *>(TextCol[1])})
        text->installEventFilter(suggestKey);
}

void Form_Tarvel::Form_Load()
{
    setWindowTitle(AppInfo::versionTitle());
    TextRuler->setText(RulerLine1 + QStringLiteral("\r\n") + RulerLine2);
    // The markers' first place is set by ColumnEnds as it is created: the left edge of the text.
    ResetIntervalTable();
    // Changes signalled while the settings load may queue a check; the runChecks() at the end
    // clears the flag, and the queued call then does nothing.
    m_columns->LoadColumnSettings();
    // A column end that the settings file did not set stays 0 with an empty box; say so, as
    // nothing else would.
    m_said = ColumnSettings::unsetEndsStatus(!m_columns->boxText(1).isEmpty(), !m_columns->boxText(2).isEmpty());
    runChecks();
}

// Leaves the table with its heading row alone, the state before the first Fill Grid.
void Form_Tarvel::ResetIntervalTable()
{
    // No FixedCols to set: the grid has no fixed columns.
    GridTarvel->setCols(4);
    GridTarvel->setFixedRows(1);
    GridTarvel->setRows(1);
    const QStringList header = intervalTableHeader();
    for (int c = 0; c < 4; ++c)
        GridTarvel->setTextMatrix(0, c, header[c]);
    // Shares the width evenly among the four columns after keeping 480 twips back: a grid of 8895
    // twips gives about 2100 to each. A width that cannot be rounded to an integer becomes 0.
    for (int c = 0; c < 4; ++c)
        GridTarvel->setColWidth(c, roundToInt32((GridTarvel->widthTwips() - 480) / 4).value_or(0));
}

void Form_Tarvel::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Fonts and frames are final now: line the ruler and the markers up with the real text.
    alignRuler();
    m_columns->placeMarkers();
}

// Can run at each show without the ruler drifting: after the first move both the shift and the
// lacking height come out as 0, unless the fonts or positions have changed.
void Form_Tarvel::alignRuler()
{
    const int shift = TextEdit->textOriginX() - TextRuler->textOriginX();
    // The text area covers the ruler's foot; where the font's two lines need more than the room
    // left above the text, the ruler moves up by what they lack, so that its digits show whole.
    const int lines = 2 * QFontMetrics(TextRuler->font()).lineSpacing() + 1;
    // If the ruler stands 28 pixels above the text and a line takes 15, two lines need 2 * 15 + 1
    // = 31, so the ruler moves up by 3. With room to spare the result is 0, never a move down.
    const int lacking = qMax(0, lines - (TextEdit->y() - TextRuler->y()));
    TextRuler->move(TextRuler->x() + shift, TextRuler->y() - lacking);
}

void Form_Tarvel::closeEvent(QCloseEvent *event)
{
    // The question comes up only when the settings differ, and any answer but Yes closes without
    // saving.
    if (m_columns->SettingsChanged()
        && m_program.services.message(this, QStringLiteral(" The Settings are changed !! SAVE ?"),
                                      MessageButtons::YesNo)
               == MessageAnswer::Yes)
        m_columns->SaveColumnSettings();
    // The other windows close newest first; the main window's close always goes on.
    for (int i = m_program.windows.count() - 1; i >= 1; --i)
        m_program.windows.unload(i);
    event->accept();
}

void Form_Tarvel::ComOpen_Click()
{
    // Without a result nothing was loaded, so the path, the totals and the status line stay as
    // they were.
    if (const std::optional<ReportRead> read = ReportActions::openReport(commonDialog, *TextEdit, m_program.services,
                                                                         this))
        loaded(commonDialog.FileName, *read);
}

bool Form_Tarvel::openReport(const QString &path)
{
    // loaded() runs after a failed read as well, so that the status line tells of it and the
    // previous report's path and totals are dropped.
    const ReportRead read = ReportActions::loadChosenReport(commonDialog, path, *TextEdit, m_program.services, this);
    loaded(path, read);
    return read.ok;
}

void Form_Tarvel::loaded(const QString &path, const ReportRead &read)
{
    // A failed read clears both, or the next Fill Grid would pass the earlier report's path and
    // totals along with the text.
    m_reportPath = read.ok ? path : QString();
    m_printedTotals = read.ok ? read.printedTotals : PrintedTotalLines();
    m_said = StatusTexts::loaded(QFileInfo(path).fileName(), read);
    // Has to follow the change of text, whose textChanged handler resets this very member.
    m_loadSuggestion = ColumnSuggestion::suggest(TextEdit->text());
    runChecks();
}

void Form_Tarvel::TextEdit_SaveTextAs()
{
    // The path of the saved copy goes into the message only; m_reportPath still names the report
    // that was loaded.
    if (const std::optional<QString> path = ReportActions::saveText(*TextEdit, m_reportPath, m_program.services,
                                                                    this)) {
        m_said = StatusTexts::textSaved(QFileInfo(*path).fileName());
        runChecks();
    }
}

void Form_Tarvel::ColumnEnds_Saved(int colEnd1, int colEnd2)
{
    m_said = StatusTexts::columnEndsSaved(colEnd1, colEnd2);
    runChecks();
}

void Form_Tarvel::TextEdit_DecimalMark(DecimalMark mark)
{
    // Nothing is read again here: the grid keeps its numbers until the next Fill Grid.
    m_program.model.setDecimalMark(mark);
    const QString name = decimalMarkName(mark);
    m_said = name.isEmpty() ? QStringLiteral("The next Fill Grid reads the numbers as the report shows them")
                            : QStringLiteral("The next Fill Grid reads the numbers with a ") + name;
    runChecks();
}

void Form_Tarvel::ComFillGrid_Click()
{
    // On a refusal the method returns before it touches the grid or m_said, so the table shown
    // earlier stays.
    ReportModel &model = m_program.model;
    if (const auto refusal = model.fillGrid(TextEdit->text(), m_reportPath, m_columns->ColEnd(1), m_columns->ColEnd(2),
                                            m_printedTotals)) {
        m_program.services.message(this, refusalMessage(*refusal), MessageButtons::Ok);
        return;
    }
    ReportActions::showIntervals(*GridTarvel, model.filled());
    m_said = StatusTexts::filled(model.checks().intervalsSummary(), model.checks().warningsSummary());
    if (const QString mark = model.filled()->numbers->markNote(); !mark.isEmpty())
        m_said += StatusTexts::Separator + mark;
    runChecks();
}

void Form_Tarvel::ComSuggestEnds_Click()
{
    // Computed afresh from the text as it stands, edits included, unlike m_loadSuggestion, which
    // belongs to the text as loaded. When nothing is found the ends stay put and only the status
    // line changes.
    const ColumnSuggestion::Result suggestion = ColumnSuggestion::suggest(TextEdit->text());
    if (suggestion.found()) {
        m_columns->moveEnd(1, suggestion.end1);
        m_columns->moveEnd(2, suggestion.end2);
    }
    m_said = ColumnSuggestion::statusText(suggestion);
    runChecks();
}

void Form_Tarvel::Com_Calculate_Click()
{
    // Created at the first use and again after the window has been destroyed, when the QPointer is
    // null; connecting inside this branch links each window once. A window that still exists is
    // just brought to the front.
    if (!m_calculate) {
        m_calculate = new Form_Calculate(m_program.model, m_program.graph, m_program.services, m_program.windows);
        connect(m_calculate, &Form_Calculate::rowChosen, this, &Form_Tarvel::volumeRowChosen);
        connect(m_calculate, &Form_Calculate::refused, this, &Form_Tarvel::calculateRefused);
    }
    m_calculate->show();
    m_calculate->raise();
    m_calculate->activateWindow();
}

void Form_Tarvel::ColumnEnds_Change()
{
    // The three fields that the next Fill Grid cuts; none while it would refuse the column ends.
    const int end1 = m_columns->ColEnd(1);
    // Ends of 20 and 40 give the bands 0 to 20, 20 to 40 and 40 to the end of the line, written as
    // -1. Equal or crossed ends clear the bands, which can also happen briefly while two ends are
    // moved one after the other.
    const int end2 = m_columns->ColEnd(2);
    if (end1 < end2)
        TextEdit->setBands(
            {{0, end1, Tints::depths()}, {end1, end2, Tints::cutVolumes()}, {end2, -1, Tints::fillVolumes()}});
    else
        TextEdit->setBands({});
    // The marks depend on the column ends as well as on the text, so the text area has to be told
    // to ask cutMarks() again.
    TextEdit->updateMarks();
    scheduleChecks();
}

void Form_Tarvel::scheduleChecks()
{
    // One queued call serves however many changes come before it runs.
    if (m_checkPending)
        return;
    m_checkPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // A direct runChecks() in the meantime has cleared the flag and done the work already.
            // With this window as the context, Qt drops the call if the window is gone by then.
            if (m_checkPending)
                runChecks();
        },
        Qt::QueuedConnection);
}

void Form_Tarvel::runChecks()
{
    // Cleared before the work, so that a change signalled during the check can queue another one.
    m_checkPending = false;
    const QString text = TextEdit->text();
    const std::array<int, 2> ends{m_columns->ColEnd(1), m_columns->ColEnd(2)};
    const IntervalOrigin &origin = m_program.model.origin();
    // True when the text or the ends no longer match the last division; its stored cuts and tabs
    // would then describe something else, and the whole text is examined again.
    const bool older = origin.olderThan(text, ends[0], ends[1]);
    // The division of this very text at these ends has found its cuts and tabs already.
    EndWarnings warnings = older ? EndWarnings(text, ends[0], ends[1])
                                 : EndWarnings({origin.colEnd1, origin.colEnd2}, origin.cuts, origin.tabs);
    // Where an end cuts lines of the report as loaded, its sign offers the ends that cut none.
    if (m_loadSuggestion)
        warnings.offer(*m_loadSuggestion);
    // The box's text is passed beside the end in effect, because a box can hold something that has
    // not been applied.
    const std::array<QString, 2> signs = warnings.signTexts(
        SuggestKey.toString(QKeySequence::NativeText),
        {ColumnChecks::notAppliedWarning(1, m_columns->boxText(1), ends[0]),
         ColumnChecks::notAppliedWarning(2, m_columns->boxText(2), ends[1])});
    for (int i : {0, 1})
        SignCol[i]->setWarning(signs[size_t(i)]);
    Status->setStatus(StatusTexts::mainStatus(m_said, older));
}

QList<TextArea::Mark> Form_Tarvel::cutMarks(int line, QStringView text) const
{
    // The last line has no line break after it and is not divided.
    QList<TextArea::Mark> marks;
    if (line >= TextEdit->blockCount())
        return marks;
    for (int i : {1, 2}) {
        if (const auto run = ColumnChecks::cutRun(text, m_columns->ColEnd(i)))
            marks.append({run->first, run->second, i == 1 ? Red : Blue});
    }
    return marks;
}

bool Form_Tarvel::textIsDivided() const
{
    // Before the first division the generation is 0, and an empty text area could otherwise pass
    // for divided text. The column ends are not compared: moving them leaves each row tied to its
    // line.
    const IntervalOrigin &origin = m_program.model.origin();
    return origin.generation > 0 && TextEdit->text() == origin.text;
}

void Form_Tarvel::GridTarvel_RowChosen(int row)
{
    if (textIsDivided()) {
        // A line of 0 means that the row has none, and the text keeps its selection.
        if (const int line = m_program.model.origin().lineOfRow(row))
            TextEdit->selectLine(line);
    }
    // The volume window follows even when the text has been edited, as it needs only the same
    // intervals as the grid, not the same text.
    if (m_calculate && m_calculate->showsCurrentIntervals())
        m_calculate->followRow(row);
}

void Form_Tarvel::TextEdit_LineClicked(int line)
{
    if (!textIsDivided())
        return;
    // A row of 0 means that the clicked line gave no interval; the grid and the volume window then
    // stay where they are.
    if (const int row = m_program.model.origin().rowOfLine(line)) {
        GridTarvel->selectGridRow(row);
        if (m_calculate && m_calculate->showsCurrentIntervals())
            m_calculate->followRow(row);
    }
}

void Form_Tarvel::calculateRefused(const VolumeRefusal &refusal)
{
    m_said = StatusTexts::calculateRefused(refusal.text());
    runChecks();
    // A refusal that concerns no single row carries 0 and changes the status line alone. Otherwise
    // the row's handler is called as well, so that the text line is selected along with the grid
    // row.
    if (refusal.row > 0) {
        GridTarvel->selectGridRow(refusal.row);
        GridTarvel_RowChosen(refusal.row);
    }
}

void Form_Tarvel::volumeRowChosen(int row)
{
    // The row number comes from the volume window and fits the grid only while both show the same
    // intervals; after a newer Fill Grid it could point at another interval.
    if (!m_calculate || !m_calculate->showsCurrentIntervals())
        return;
    GridTarvel->selectGridRow(row);
    if (textIsDivided()) {
        if (const int line = m_program.model.origin().lineOfRow(row))
            TextEdit->selectLine(line);
    }
}
