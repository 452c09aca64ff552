// Reading the lookup's answer: the shapes a server might send beside the expected one.
#include <gtest/gtest.h>

#include <string>

#include "game/publisher/AddressResponseBody.h"

using namespace game;

// A missing or null city still counts as a record and reads as empty, but a value of the wrong
// type refuses the whole answer. The code may be absent, yet not a string.
TEST(AddressResponseBody, ReadsTheRecordAndRefusesWhatIsNotIt) {
    const struct {
        const char* body;
        bool ok;
        // Compared only when ok is true.
        const char* city;
    } cases[] = {
        {R"({"code":0,"data":{"country":"中国","province":"四川省","city":"成都市","ip":"203.0.113.7",
             "server_time":1717200000}})",
         true, "成都市"},
        {R"({"data":{"city":"南京市","district":"鼓楼区"},"extra":[1,2]})", true, "南京市"},  // extra keys
        {R"({"code":0,"data":{}})", true, ""},                                                // no city
        {R"({"code":0,"data":{"city":null}})", true, ""},
        {R"({"code":0,"data":{"city":5}})", false, ""},
        {R"({"code":"0","data":{"city":"成都市"}})", false, ""},
        {R"({"code":0,"data":"成都市"})", false, ""},
        {R"({"code":0})", false, ""},
        {R"(["成都市"])", false, ""},
        {"", false, ""},
        {R"({"code":0,"data":{"city":"成都市"})", false, ""},  // cut short
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        AddressResponseBody body;
        // Tells an untouched body from one written with an empty city: a refused answer must leave
        // this text, while {} for data must replace it with "".
        body.data.city = "unchanged";
        std::string error;
        ASSERT_EQ(AddressResponseBody::Read(c.body, body, error), c.ok) << error;
        EXPECT_EQ(body.data.city, c.ok ? c.city : "unchanged");
        // An error text is present exactly when Read refuses.
        EXPECT_EQ(error.empty(), c.ok);
    }
}
