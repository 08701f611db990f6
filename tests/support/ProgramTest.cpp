/*
 * Each test gets a fresh ProgramFixture in init, which is destroyed in cleanup. StartProgram,
 * which a suite may override, decides how the program starts before the test runs.
 */
#include "support/ProgramTest.h"

#include <QTest>

void ProgramTest::init() {
    m_program.emplace();
    StartProgram();
    if (m_program->form)
        QVERIFY(QTest::qWaitForWindowExposed(m_program->form.get()));
}

void ProgramTest::cleanup() {
    m_program.reset();
}

void ProgramTest::StartProgram() {
    m_program->StartPastQuery();
}

ProgramFixture& ProgramTest::Restart(const QString& password,
                                     std::chrono::milliseconds toolWaitLimit) {
    m_program.emplace().StartPastQuery(password, toolWaitLimit);
    return *m_program;
}
