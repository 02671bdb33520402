// The engine tests' HTTP server, built into this test program for the statistics reports.
#include "tests/engine/io/TestHttpServer.cpp"
