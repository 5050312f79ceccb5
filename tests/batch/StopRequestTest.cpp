// The signals that ask the batch to stop.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <thread>

#include "batch/StopRequest.h"

using namespace prospectra;

namespace {

// A hang-up (the terminal or the session closed) asks to stop as SIGTERM does, rather than ending the run
// with nothing recorded.
TEST(StopRequest, HangUpAsksToStop) {
    StopRequest stop;
    ASSERT_EQ(kill(getpid(), SIGHUP), 0);
    while (!stop.requested())
        std::this_thread::yield();
    EXPECT_EQ(stop.signal(), SIGHUP);
}

// Asked by the program itself, as a signal would ask; the first request is the one kept.
TEST(StopRequest, AskedDirectly) {
    StopRequest stop;
    EXPECT_FALSE(stop.requested());
    stop.request(SIGINT);
    stop.request(SIGTERM);
    EXPECT_TRUE(stop.requested());
    EXPECT_EQ(stop.signal(), SIGINT);
}

} // namespace
