#include "gui/WithoutQtPlugins.h"

#include <QCoreApplication>
#include <QImage>
#include <QTest>

class WithoutQtPluginsTest : public QObject {
    Q_OBJECT

private slots:
    void pluginFoldersAreHiddenWhileItLivesAndComeBackAsTheyWere();
    void picturesQtReadsItselfStillRead();
};

void WithoutQtPluginsTest::pluginFoldersAreHiddenWhileItLivesAndComeBackAsTheyWere() {
    const QStringList before = QCoreApplication::libraryPaths();
    QVERIFY(!before.isEmpty());
    {
        const vellumo::WithoutQtPlugins noPlugins;
        QCOMPARE(QCoreApplication::libraryPaths(), QStringList());
    }
    QCOMPARE(QCoreApplication::libraryPaths(), before);
}

void WithoutQtPluginsTest::picturesQtReadsItselfStillRead() {
    const vellumo::WithoutQtPlugins noPlugins;
    const QImage picture(QStringLiteral(":/icons/vellumo-32.png"));
    QCOMPARE(picture.size(), QSize(32, 32));
}

QTEST_MAIN(WithoutQtPluginsTest)
#include "WithoutQtPluginsTest.moc"
