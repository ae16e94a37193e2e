// Strings made out of shared blocks behave as strings of their own.
#include "common/textblocks.h"

#include <QTest>

class TestTextBlocks : public QObject
{
    Q_OBJECT

private slots:
    void stringsAcrossBlocks();
    void stringsOutliveAndChange();
};

void TestTextBlocks::stringsAcrossBlocks()
{
    // Far more characters than one block holds, one string longer than a block, empty ones.
    QList<QString> expected;
    QList<QString> made;
    {
        TextBlocks blocks;
        for (int k = 0; k < 20000; ++k) {
            const QString text = k == 777 ? QString(100'000, u'L') : QString::number(k * 7919);
            expected.append(text);
            made.append(blocks.text(text));
        }
        made.append(blocks.text(QStringView()));
        expected.append(QString());
        QChar *room = blocks.room(10);
        room[0] = u'a';
        room[1] = u'b';
        made.append(blocks.take(2));
        expected.append(QStringLiteral("ab"));
    }
    QCOMPARE(made, expected);
    QVERIFY(!made[20000].isNull());
    for (const QString &text : std::as_const(made))
        QCOMPARE(text.utf16()[text.size()], u'\0');
}

void TestTextBlocks::stringsOutliveAndChange()
{
    QString first;
    QString second;
    QString third;
    {
        TextBlocks blocks;
        first = blocks.text(u"one");
        second = blocks.text(u"two");
        third = blocks.text(u"three");
    }
    // A change to one leaves its neighbours alone.
    first.append(QStringLiteral("-and-more"));
    second[0] = u'T';
    QCOMPARE(first, QStringLiteral("one-and-more"));
    QCOMPARE(second, QStringLiteral("Two"));
    QCOMPARE(third, QStringLiteral("three"));
    // The last string of a block may grow in place, both ways.
    first.clear();
    second.clear();
    third.prepend(QStringLiteral("two "));
    third.append(QString(50, u'!'));
    QCOMPARE(third, QStringLiteral("two three") + QString(50, u'!'));
}

QTEST_GUILESS_MAIN(TestTextBlocks)
#include "tst_textblocks.moc"
