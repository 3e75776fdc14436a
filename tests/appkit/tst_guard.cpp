// The guard between Qt and our handlers: what escapes a handler reaches the
// user as a message, whoever emits the signal, and the program goes on.
#include "guard.h"

#include <QAction>
#include <QMenu>
#include <QTest>
#include <QWidget>
#include <functional>
#include <new>
#include <stdexcept>

namespace {

// Keeps error texts in the order they come and opens no window. Questions are answered no and file
// choices come back empty, so a test never waits for a user.
class RecordingDialogs final : public Dialogs {
public:
    QStringList errors;
    void warning(QWidget *, const QString &, const QString &) override {}
    void information(QWidget *, const QString &) override {}
    void error(QWidget *, const QString &text) override { errors << text; }
    bool question(QWidget *, const QString &) override { return false; }
    QString chooseFile(QWidget *, FileDialogState &) override { return {}; }
};

} // namespace

using Thrower = std::function<void()>;

class TestGuard : public QObject {
    Q_OBJECT
private slots:
    void reportsWhatEscapes_data();
    void reportsWhatEscapes();
    void connectedHandlersRunGuardedWithTheirArguments();
};

void TestGuard::reportsWhatEscapes_data()
{
    QTest::addColumn<Thrower>("body");
    QTest::addColumn<QString>("reported");
    // An empty text marks the row where nothing is thrown.
    QTest::newRow("nothing") << Thrower([] {}) << QString();
    QTest::newRow("our error's text")
        << Thrower([] { throw std::runtime_error("Lecture impossible de « a.zdk »."); })
        << QStringLiteral("Lecture impossible de « a.zdk ».");
    // bad_alloc is a std::exception too, but its own what() must not reach the user: a fixed
    // French sentence is expected instead.
    QTest::newRow("memory, in French") << Thrower([] { throw std::bad_alloc(); })
                                       << QStringLiteral("La mémoire est insuffisante pour terminer cette opération.");
    // An int has no what() and slips past a handler for std::exception, so this row needs a catch
    // for everything else.
    QTest::newRow("not an exception") << Thrower([] { throw 42; }) << QStringLiteral("Erreur inconnue.");
}

void TestGuard::reportsWhatEscapes()
{
    QFETCH(Thrower, body);
    QFETCH(QString, reported);
    RecordingDialogs dialogs;
    const bool finished = guarded(dialogs, nullptr, body);
    // guarded must return true exactly when the body ends without throwing; otherwise it returns
    // false and leaves one message, no more.
    QCOMPARE(finished, reported.isEmpty());
    QCOMPARE(dialogs.errors, reported.isEmpty() ? QStringList() : QStringList{reported});
}

void TestGuard::connectedHandlersRunGuardedWithTheirArguments()
{
    RecordingDialogs dialogs;
    QWidget window;
    QAction action(&window);
    QMenu menu(&window);
    QList<QAction *> chosen;
    // triggered carries a bool, yet this handler takes no argument: connectGuarded has to accept a
    // handler that leaves the signal's arguments out.
    connectGuarded(&action, &QAction::triggered, &window, dialogs,
                   [] { throw std::runtime_error("refusé"); });
    connectGuarded(&menu, &QMenu::triggered, &window, dialogs, [&](QAction *item) { chosen << item; });

    action.trigger();
    // Emitted by hand, so no menu needs to open. The action was never added to the menu, and this
    // does not trigger it again: one error and one chosen item are expected.
    emit menu.triggered(&action);

    QCOMPARE(dialogs.errors, QStringList{QStringLiteral("refusé")});
    QCOMPARE(chosen, QList<QAction *>{&action});
}

QTEST_MAIN(TestGuard)
#include "tst_guard.moc"
