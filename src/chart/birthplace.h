#pragma once

#include <string>
#include <vector>

namespace bn {

class SqliteDatabase;

// A place of birth from the table BN_出生地: a prefecture-level division (county empty) or a
// county-level one, with the longitude and latitude of its seat. Texts are GBK.
struct Birthplace {
    std::string province;
    std::string city;
    std::string county;
    double longitude = 0.0;  // degrees east
    double latitude = 0.0;   // degrees north

    // "乌鲁木齐市", "北京市朝阳区": the city and the county.
    std::string displayName() const;
};

// Every birthplace of the store in table order: each prefecture before its counties.
std::vector<Birthplace> LoadBirthplaces(SqliteDatabase& db);

// The places a typed name means (GBK): the county or city name with or without its last
// character of kind (乌鲁木齐 finds 乌鲁木齐市), or "市/区县" and "省/市" to tell apart
// places of the same name. A prefecture that matches is preferred over counties that do.
std::vector<Birthplace> FindBirthplaces(const std::vector<Birthplace>& places,
                                        const std::string& name);

}  // namespace bn
