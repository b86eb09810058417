#include "platform/scene/Log.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Tests capture the log; echoing it would bury the results.
    qv::Log::setEcho(qv::Log::Echo::Nothing);
    return RUN_ALL_TESTS();
}
