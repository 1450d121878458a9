#include "mesh/mesh.h"

#include <QtTest>

class TestEnhancement : public QObject
{
    Q_OBJECT
private slots:
    void dummy() {}
};

QTEST_GUILESS_MAIN(TestEnhancement)
#include "tst_enhancement.moc"
