#include "columns/ui/columnends.h"

#include "columns/columnchecks.h"
#include "columns/columnlayout.h"
#include "columns/columnsettings.h"
#include "common/numbers.h"
#include "common/savefile.h"
#include "platform/controls.h"
#include "platform/services.h"
#include "platform/twips.h"

#include <QSaveFile>

#include <cmath>

ColumnEnds::ColumnEnds(Services &services, QWidget *window, TextArea *textEdit, ColumnControls column1,
                       ColumnControls column2)
    : QObject(window)
    , m_services(services)
    , m_window(window)
    , m_textEdit(textEdit)
    , m_controls{column1, column2}
{
    for (int i : {1, 2}) {
        const ColumnControls &controls = m_controls[slot(i)];
        connect(controls.HScrollCol, &QAbstractSlider::valueChanged, this, [this, i] { HScrollCol_Change(i); });
        connect(controls.TextCol, &TextBox::Change, this, [this, i] { TextCol_Change(i); });
        // First place of the markers: the left edge of the text.
        setFrameLeft(i, ColumnLayout::FirstPlace);
    }
}

void ColumnEnds::HScrollCol_Change(int i)
{
    const ColumnControls &controls = m_controls[slot(i)];
    m_settingsChanged = true;
    m_colEnd[slot(i)] = qint16(controls.HScrollCol->value());
    // Runs the text box's Change event, nested, when the text differs.
    controls.TextCol->setText(QString::number(controls.HScrollCol->value()));
    const double number = leadingNumber(controls.TextCol->text());
    setFrameLeft(i, ColumnLayout::markerLeft(number));
    emit changed();
}

void ColumnEnds::TextCol_Change(int i)
{
    const ColumnControls &controls = m_controls[slot(i)];
    const int max = controls.HScrollCol->maximum();
    const int min = controls.HScrollCol->minimum();
    // Below the scroll bar's range is refused the same way as above it, so that ColEnd stays
    // within the range.
    const ColumnChecks::BoxReading reading = ColumnChecks::readBox(controls.TextCol->text(), min, max);
    if (reading.kind == ColumnChecks::BoxReading::Kind::TooBig) {
        m_services.message(m_window, QLatin1String(ColumnSettings::TooBigMessage) + QString::number(max),
                           MessageButtons::Ok);
        emit changed(); // the box now shows a text that is not the end in effect
        return;
    }
    if (reading.kind == ColumnChecks::BoxReading::Kind::TooSmall) {
        m_services.message(m_window, QLatin1String(ColumnSettings::TooSmallMessage) + QString::number(min),
                           MessageButtons::Ok);
        emit changed();
        return;
    }
    m_colEnd[slot(i)] = reading.end;
    // Runs the scroll bar's Change event, nested, when the value differs.
    [[maybe_unused]] const bool inRange = controls.HScrollCol->assignValue(reading.end);
    Q_ASSERT(inRange);
    setFrameLeft(i, ColumnLayout::markerLeft(reading.end));
    m_settingsChanged = true;
    emit changed();
}

void ColumnEnds::LoadColumnSettings()
{
    const ColumnSettings::StartUp start = ColumnSettings::startUp(m_services.programFolder());
    if (start.missing) {
        m_services.message(m_window, QLatin1String(ColumnSettings::NoFileMessage), MessageButtons::Ok);
        m_controls[0].TextCol->setText(QLatin1String(ColumnSettings::Default1));
        m_controls[1].TextCol->setText(QLatin1String(ColumnSettings::Default2));
        return;
    }
    // Each key is applied in file order through its scroll bar, so that its Change event runs;
    // the keys before an error stay applied.
    for (const ColumnSettings::Assignment &assignment : start.applied) {
        // Within the bars' range, each of them is taken.
        [[maybe_unused]] const bool taken = m_controls[slot(assignment.index)].HScrollCol->assignValue(
            assignment.value);
    }
    if (start.ends.loadError) {
        m_services.message(m_window, QLatin1String(ColumnSettings::LoadErrorMessage), MessageButtons::Ok);
        return;
    }
    m_settingsChanged = false;
}

void ColumnEnds::SaveColumnSettings()
{
    QSaveFile file(ColumnSettings::path(m_services.programFolder()));
    if (!ColumnSettings::write(file, ColEnd(1), ColEnd(2))) {
        m_services.message(m_window, QLatin1String(SaveFile::ErrorMessage), MessageButtons::Ok);
        return;
    }
    emit saved(ColEnd(1), ColEnd(2));
}

void ColumnEnds::setFrameLeft(int i, float left)
{
    m_frameLeft[slot(i)] = left;
    placeMarkers();
}

void ColumnEnds::placeMarkers()
{
    // The marker of column end c stands on the boundary after the c-th character as the text is
    // really laid out, whatever font stands in for the fixed-pitch one.
    const int origin = m_textEdit->textOriginX();
    const double charWidth = m_textEdit->characterWidth();
    for (int i : {1, 2}) {
        ColourBar *frame = m_controls[slot(i)].FrameCol;
        const double columns = ColumnLayout::columnsAt(m_frameLeft[slot(i)]);
        const int width = frame->width();
        const int x = int(std::lround(origin + columns * charWidth - width / 2.0));
        frame->move(x, frame->y());
    }
}

void ColumnEnds::moveEnd(int i, int end)
{
    const ColumnControls &controls = m_controls[slot(i)];
    if (controls.HScrollCol->value() != end) {
        [[maybe_unused]] const bool inRange = controls.HScrollCol->assignValue(end);
        Q_ASSERT(inRange);
    } else if (ColEnd(i) != end || controls.TextCol->text() != QString::number(end)) {
        controls.TextCol->setText(QString::number(end));
    }
}

QString ColumnEnds::boxText(int i) const
{
    return m_controls[slot(i)].TextCol->text();
}
