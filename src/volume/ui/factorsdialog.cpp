/*
 * Asks for the cut and fill factors and offers a helper that turns a percentage into a multiplier.
 * Each change of the percentage or its kind recomputes the multiplier, which the two "Use for"
 * buttons copy into a factor field as text. The factor fields are only read when OK is pressed:
 * both must be readable before the factors are stored and the dialog closes. All numbers are read
 * with the widget's locale and the decimal mark given to the constructor.
 */
#include "volume/ui/factorsdialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLineEdit *field(const QString &name, const QString &text, QWidget *parent)
{
    auto *edit = new QLineEdit(text, parent);
    edit->setObjectName(name);
    return edit;
}

} // namespace

FactorsDialog::FactorsDialog(const QString &cut, const QString &fill, DecimalMark mark, QWidget *parent)
    : QDialog(parent)
    , m_mark(mark)
{
    setObjectName(QStringLiteral("FactorsDialog"));
    setWindowTitle(QStringLiteral("Factors"));

    CutFactor = field(QStringLiteral("CutFactor"), cut, this);
    CutFactor->setAccessibleName(QStringLiteral("Cut factor"));
    FillFactor = field(QStringLiteral("FillFactor"), fill, this);
    FillFactor->setAccessibleName(QStringLiteral("Fill factor"));
    auto *rule = new QLabel(QStringLiteral("Each volume is multiplied by its factor: 1.25 adds a quarter. One factor "
                                           "for every depth, or one per depth range, as in 0-10:1.25, 10-:1.10 "
                                           "(depths as the report writes them)."),
                            this);
    rule->setWordWrap(true);

    Percent = field(QStringLiteral("Percent"), QString(), this);
    Percent->setAccessibleName(QStringLiteral("Percentage"));
    PercentKind = new QComboBox(this);
    PercentKind->setObjectName(QStringLiteral("PercentKind"));
    PercentKind->setAccessibleName(QStringLiteral("Percentage of"));
    PercentKind->addItems({QStringLiteral("shrinkage"), QStringLiteral("swell")});
    PercentResult = new QLabel(this);
    PercentResult->setObjectName(QStringLiteral("PercentResult"));
    PercentResult->setWordWrap(true);
    auto *useForCut = new QPushButton(QStringLiteral("Use for cut"), this);
    useForCut->setObjectName(QStringLiteral("UseForCut"));
    auto *useForFill = new QPushButton(QStringLiteral("Use for fill"), this);
    useForFill->setObjectName(QStringLiteral("UseForFill"));
    // Push buttons in a QDialog are auto-default, so without this Enter in a field could press one
    // of these instead of OK.
    for (QPushButton *button : {useForCut, useForFill})
        button->setAutoDefault(false);

    Refused = new QLabel(this);
    Refused->setObjectName(QStringLiteral("Refused"));
    Refused->setWordWrap(true);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Cut factor:"), CutFactor);
    form->addRow(QStringLiteral("Fill factor:"), FillFactor);
    form->addRow(rule);
    auto *percentRow = new QHBoxLayout;
    percentRow->addWidget(Percent);
    percentRow->addWidget(PercentKind);
    form->addRow(QStringLiteral("Percentage:"), percentRow);
    form->addRow(PercentResult);
    auto *useRow = new QHBoxLayout;
    useRow->addWidget(useForCut);
    useRow->addWidget(useForFill);
    useRow->addStretch();
    form->addRow(useRow);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(Refused);
    layout->addWidget(buttons);
    // Taken after the layout is filled, so that the height hint covers all the rows.
    resize(460, sizeHint().height());

    connect(Percent, &QLineEdit::textChanged, this, &FactorsDialog::Percent_Change);
    connect(PercentKind, &QComboBox::currentIndexChanged, this, &FactorsDialog::Percent_Change);
    connect(useForCut, &QPushButton::clicked, this, [this] { usePercent(CutFactor); });
    connect(useForFill, &QPushButton::clicked, this, [this] { usePercent(FillFactor); });
    // Goes to this class's accept(), which can refuse and leave the dialog open.
    connect(buttons, &QDialogButtonBox::accepted, this, &FactorsDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &FactorsDialog::reject);
    // No signal has fired yet, so the first hint is set by hand; this needs the percentage widgets
    // to exist already.
    Percent_Change();
}

QString FactorsDialog::cutText() const
{
    return CutFactor->text().trimmed();
}

QString FactorsDialog::fillText() const
{
    return FillFactor->text().trimmed();
}

void FactorsDialog::Percent_Change()
{
    // Cleared first, so that both early returns below leave no multiplier of an earlier percentage
    // for the buttons to copy.
    m_multiplier.clear();
    if (Percent->text().trimmed().isEmpty()) {
        PercentResult->setText(QStringLiteral("A percentage gives its multiplier here."));
        return;
    }
    // Index 0 is "shrinkage" by the order of addItems in the constructor; the two must change
    // together.
    const auto kind = PercentKind->currentIndex() == 0 ? PercentKind::Shrinkage : PercentKind::Swell;
    const auto result = percentFactor(kind, Percent->text(), locale(), m_mark);
    if (const auto *why = std::get_if<QString>(&result)) {
        PercentResult->setText(*why);
        return;
    }
    m_multiplier = std::get<PercentFactor>(result).multiplier;
    PercentResult->setText(std::get<PercentFactor>(result).statement);
}

void FactorsDialog::usePercent(QLineEdit *field)
{
    // With a blank or refused percentage the button does nothing, and the factor already typed
    // stays.
    if (!m_multiplier.isEmpty())
        field->setText(m_multiplier);
}

// Overrides the dialog's own accept so that OK closes it only with two readable factors.
void FactorsDialog::accept()
{
    // An empty field is a factor of 1.
    const auto read = [&](const QString &text) {
        return readVolumeFactor(text.isEmpty() ? QStringLiteral("1") : text, locale(), m_mark);
    };
    // Both fields are read before either is judged, but only one refusal is shown: the cut's if
    // both fail.
    const auto cut = read(cutText());
    const auto fill = read(fillText());
    for (const auto &[name, result] :
         {std::pair{QStringLiteral("Cut factor"), &cut}, std::pair{QStringLiteral("Fill factor"), &fill}}) {
        // Returning before QDialog::accept() keeps the dialog open with the text as typed, and
        // m_factors as it was.
        if (const auto *why = std::get_if<QString>(result)) {
            Refused->setText(name + QStringLiteral(": ") + *why);
            return;
        }
    }
    // Past the loop neither result holds a refusal, so these std::get calls cannot throw.
    m_factors = {std::get<VolumeFactor>(cut), std::get<VolumeFactor>(fill)};
    // The qualified call reaches the base class, which closes the dialog with the Accepted result;
    // unqualified, it would call this method again.
    QDialog::accept();
}
