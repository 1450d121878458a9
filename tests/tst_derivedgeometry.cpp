#include "mesh/mesh.h"

#include <QtTest>

class TestDerivedGeometry : public QObject
{
    Q_OBJECT
private slots:
    void dummy() {}
};

QTEST_GUILESS_MAIN(TestDerivedGeometry)
#include "tst_derivedgeometry.moc"
