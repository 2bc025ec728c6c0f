#pragma once
#include <string>

// Direct calls into the Java side beyond the message bridge.
class JavaNativeCalls {
public:
    // Hands the analytics record to the main activity's static postAnalyticsData(String) (the class
    // path is a build setting). Dropped when the method is missing.
    static void postAnalyticsData(const std::string& text);
};
