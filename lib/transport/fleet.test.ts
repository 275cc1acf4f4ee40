import { describe, expect, it } from "vitest";
import { documentBadge } from "./staff";
import { complianceDocBody, emptyVehicle, expenseBody, odometerText, vehicleBody, vehicleCountText, vehicleSubtitle } from "./fleet";

describe("vehicle texts", () => {
  it.each([
    [-1, "red", "expirat 1z"],
    [0, "amber", "0z"],
    [30, "amber", "30z"],
    [31, "emerald", "31z"],
  ])("document with %i days left", (days, tone, text) => expect(documentBadge(days)).toEqual({ tone, text }));

  it("groups the odometer the ro-RO way and shows — without make, model and class", () => {
    expect(odometerText(123456)).toBe("123.456 km");
    expect(vehicleSubtitle({ make: "", model: "", euro_class: "" })).toBe("—");
    expect(vehicleSubtitle({ make: "Volvo", model: "FH", euro_class: "EURO 6" })).toBe("Volvo · FH · EURO 6");
    expect([vehicleCountText(1), vehicleCountText(2)]).toEqual(["1 vehicul", "2 vehicule"]);
  });
});

describe("vehicle and drawer bodies", () => {
  it("sends the tracking choice only for a new vehicle", () => {
    const values = { ...emptyVehicle, plate_number: "B 1 X", gps_tracking_active: true };
    expect(vehicleBody(values, true)).toHaveProperty("gps_tracking_active", true);
    expect(vehicleBody(values, false)).not.toHaveProperty("gps_tracking_active");
  });

  it("leaves the optional keys out until typed", () => {
    expect(complianceDocBody(4, { compliance_type: "itp", valid_until: "2027-01-01", document_ref: " ", cost: "" })).toEqual({ compliance_type: "itp", vehicle_id: 4, valid_until: "2027-01-01", cost: 0 });
    expect(expenseBody(4, { category: "insurance", amount: "120.5", description: "RCA", supplier_name: "", expense_date: "" })).toEqual({ vehicle_id: 4, category: "insurance", amount: 120.5, description: "RCA" });
    expect(expenseBody(4, { category: "fine", amount: "10", description: "", supplier_name: "Poliția", expense_date: "2026-12-01" })).toMatchObject({ supplier_name: "Poliția", expense_date: "2026-12-01" });
  });
});
