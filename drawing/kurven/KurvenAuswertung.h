// Evaluations on the same curve numerics that no sheet prints: characteristic values of a
// grain-size distribution, a two-variable correlation with its inverse searches, and the search
// for a binder amount.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

class CDruckDaten;

// Every value is -1 until it is found or computed.
struct KORNKENNWERTE {
    // Sizes in mm at which the curve passes 10, 15, 17, 30, 50, 60 and 85 %.
    static constexpr std::array<double, 7> kProzente{10, 15, 17, 30, 50, 60, 85};
    std::array<double, 7> d{-1, -1, -1, -1, -1, -1, -1};
    double durchlaessigkeit = -1; // 0.0116 · 0.8 · d10² · (d60/d10)^-0.201
    double durchlaessigkeitD10 = -1; // 0.0116 · d10²
    double ungleichfoermigkeit = -1; // U = d60/d10
    double kruemmung = -1; // Cc = d30² / (d60 · d10)
    // Passing in % at 0.002, 0.01, 0.2, 2, 63 and 0.063 mm.
    static constexpr std::array<double, 6> kGroessen{0.002, 0.01, 0.2, 2, 63, 0.063};
    std::array<double, 6> durchgang{-1, -1, -1, -1, -1, -1};
    double ton = -1;
    double schluff = -1;
    double sand = -1;
    double kies = -1;
    double steine = -1;
    double index = -1;
};

// Both curves of a sheet data block: sieve sizes and passing in fields 2 and 3, the
// sedimentation list in fields 10 and 12 (largest size first).
void EvaluateKornverteilung(const CDruckDaten& daten, KORNKENNWERTE& werte);
// Contribution of the segments of one computed curve that lie between `vonX` and `bisX` (log mm).
void ComputeAbschnittKennwerte(const std::vector<double>& x, const std::vector<double>& y, int punkte, double vonX,
                               double bisX, KORNKENNWERTE& werte);
// Fractions and the index from the passing values.
void ComputeKornfraktionen(KORNKENNWERTE& werte);

// trunc(F(a, b) + 0.5); false when a or b is not above 1e-7.
bool GetKorrelationWert(double a, double b, double& wert);
// y − 1 for the first y = 0 … 120 with b > trunc(F(a, y) + 0.5); 0 when none; 5 for a or b ≤ 1e-7.
int FindKorrelationY(double a, double b);
// x − 1 for the first x = 0 … 180 with F(x, a) > b; −999 when none; 5 for a or b ≤ 1e-7.
int FindKorrelationX(double a, double b);

// The binder amount that meets the target water content, "%.2f", or one of the texts "Wnat?",
// "zu kalt!", "Wasserzugabe!", "nicht anwendbar"; empty when g < 1.
std::string FindBindemittelmenge(double g, double m, double u, std::string_view wassergehalt,
                                 std::string_view temperatur, std::string_view menge);
