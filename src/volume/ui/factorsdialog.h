#pragma once

#include "volume/volumefactors.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;

// The volume window's "Factors...": the cut and the fill factor, each a plain multiplier or one
// per depth range, and a helper that turns a shrinkage or a swell percentage into the multiplier it
// stands for, so that what is stored is always the multiplier. OK takes the factors only where
// both read; else the dialog says why and stays.
class FactorsDialog : public QDialog
{
    Q_OBJECT

public:
    // The fields start with the texts the factors were given as; numbers read with `mark`, the
    // report's, as the typed answers are.
    FactorsDialog(const QString &cut, const QString &fill, DecimalMark mark, QWidget *parent = nullptr);

    // After OK: the factors and the texts they were read from.
    const VolumeFactors &factors() const { return m_factors; }
    QString cutText() const;
    QString fillText() const;

    void accept() override;

private:
    void Percent_Change();
    void usePercent(QLineEdit *field);

    QLineEdit *CutFactor = nullptr;
    QLineEdit *FillFactor = nullptr;
    QLineEdit *Percent = nullptr;
    QComboBox *PercentKind = nullptr;
    QLabel *PercentResult = nullptr;
    QLabel *Refused = nullptr;
    VolumeFactors m_factors;
    DecimalMark m_mark;
    QString m_multiplier; // of the percentage, while it reads
};
