#include <clocale>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // Take the locale from the environment (ctest sets de_DE.UTF-8), as Qt does for the program.
    std::setlocale(LC_ALL, "");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
