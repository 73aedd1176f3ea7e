#pragma once

// Makes a test program independent of the environment it was started from, before its
// application object exists: the offscreen platform, so no display is needed; no logging rules
// or logging configuration of the caller's (a test that needs certain messages sets its own
// rules with QLoggingCategory::setFilterRules); a UTF-8 locale with "C" conventions, so that
// text decodes the same on every machine; and the tests' own font configuration
// (tests/fonts/fonts.conf: the fonts scripts/deps installs, nothing else), so that text is laid
// out and drawn the same whatever fonts the machine has. Programs the test starts inherit it all.
void prepareTestEnvironment();
