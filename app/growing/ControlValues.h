// The growing/finishing window's check boxes and option groups as its routines read them.
#pragma once

#include <QCheckBox>
#include <QRadioButton>
#include <array>
#include <cstddef>

namespace ruvx {

// A check box's value: 0 clear, 1 ticked, 2 greyed.
inline int CheckValue(const QCheckBox* box) {
  switch (box->checkState()) {
    case Qt::Checked: return 1;
    case Qt::PartiallyChecked: return 2;
    default: return 0;
  }
}

// Ticked; a greyed box is not.
inline bool Ticked(const QCheckBox* box) { return box->checkState() == Qt::Checked; }

// The position of the chosen button of an option group from 0; -1 when none is chosen.
template <size_t N>
int SelectedOption(const std::array<QRadioButton*, N>& options) {
  for (size_t i = 0; i < N; ++i)
    if (options[i]->isChecked()) return static_cast<int>(i);
  return -1;
}

}  // namespace ruvx
