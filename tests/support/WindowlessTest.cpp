/*
 * Gives each test a fresh program and destroys it afterwards.
 */
#include "support/WindowlessTest.h"

void WindowlessTest::init() {
    m_program.emplace();
}

void WindowlessTest::cleanup() {
    m_program.reset();
}
