#pragma once
#include <string>

#include "platform/Component.h"

namespace glacier {

/// The record on every board template: its code, shop price, description and sale badge.
class SkisController : public Behaviour<SkisController> {
public:
    std::string idSkis = "001";
    float costSkis = 10000.0f;
    int noteSkis = 0;
    std::string iconSale;
};

}  // namespace glacier
