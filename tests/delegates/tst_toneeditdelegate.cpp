// placeholder, filled below
#include "tests/support/testmain.h"
class TestToneEditDelegate : public QObject { Q_OBJECT };
VQ_TEST_MAIN_CORE(TestToneEditDelegate)
#include "tst_toneeditdelegate.moc"
