#pragma once
#include <string>

#include "platform/Web.h"

namespace glacier {

/// The desktop's location service: the `deviceLocation` setting "latitude,longitude" (degrees,
/// with a point); switched off when the setting is empty, failing when it cannot be read.
class SettingLocation : public LocationService {
public:
    explicit SettingLocation(std::string value);
    bool IsEnabledByUser() const override { return enabled_; }
    void Start() override;
    void Stop() override { status_ = Status::Stopped; }
    Status status() const override { return status_; }
    double latitude() const override { return lat_; }
    double longitude() const override { return lng_; }

private:
    bool enabled_ = false, valid_ = false;
    double lat_ = 0, lng_ = 0;
    Status status_ = Status::Stopped;
};

}  // namespace glacier
