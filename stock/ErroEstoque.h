#pragma once
#include <stdexcept>

// A refusal of the stock writer, carrying the text the calling screen shows. Database failures
// come through as db::Error instead.
class ErroEstoque : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
