#pragma once
// The time of day as the program sees it; tests set a fixed one.

#include <QDateTime>
#include <optional>

class Clock {
  public:
    QDateTime now() const { return fixed_ ? *fixed_ : QDateTime::currentDateTime(); }
    void setFixed(const QDateTime& t) { fixed_ = t; }
    void clearFixed() { fixed_.reset(); }

  private:
    std::optional<QDateTime> fixed_;
};
