import { describe, expect, it } from "vitest";
import type { Crop, CropCycle } from "@/lib/api/agriculture";
import { changeSensorType, batteryLow, isOnline, readingAge } from "./devices";
import { bbchLabel, formatQty, formatRon, safeDateAhead } from "./display";
import { correctionDelta, inputSummary, readCorrection, seedingRateText, withMicro } from "./inputs";
import { indexColor, localDay, rotationGrid, weatherIcon } from "./monitoring";

describe("display rules", () => {
  it.each([
    [0, "BBCH 00 · Germinare / răsărire"],
    [5, "BBCH 05 · Germinare / răsărire"],
    [65, "BBCH 65 · Înflorire"],
    [99, "BBCH 99 · Senescență / repaus"],
    [null, "—"],
  ])("bbchLabel(%s)", (code, text) => expect(bbchLabel(code)).toBe(text));

  it("formats quantities and RON", () => {
    expect(formatQty(1234.5)).toBe("1.234,5");
    expect(formatQty(1.23456, 3)).toBe("1,235");
    expect(formatQty(null)).toBe("—");
    expect(formatRon(0)).toBe("0,00 RON");
    expect(formatRon(1234.5)).toBe("1.234,50 RON");
    expect(formatRon(undefined)).toBe("—");
  });

  it("compares the safe-harvest date with the local date, also at 01:30", () => {
    const early = new Date(2026, 5, 10, 1, 30);
    expect(safeDateAhead("2026-06-10", early)).toBe(false);
    expect(safeDateAhead("2026-06-11", early)).toBe(true);
    expect(safeDateAhead("2026-06-09", early)).toBe(false);
    expect(safeDateAhead(null, early)).toBe(false);
  });
});

describe("input rules", () => {
  it.each([
    [{ category: "seed", variety: "Glosa", germination_pct: 92, tgw_g: 45 }, "Glosa · germ. 92% · MMB 45g"],
    [{ category: "fertilizer", n_pct: 46 }, "NPK 46-0-0"],
    [{ category: "fertilizer", n_pct: 20, p_pct: 20, k_pct: 0, fertilizer_type: "mineral" }, "NPK 20-20-0 · Mineral"],
    [{ category: "fertilizer", fertilizer_type: "organic" }, "Organic"],
    [{ category: "pesticide", pesticide_type: "herbicide", active_substance: "glifosat", phi_days: 14 }, "Erbicid · glifosat · PHI 14z"],
    [{ category: "fuel", fuel_type: "diesel" }, "Motorină"],
    [{ category: "other" }, ""],
  ])("summary %#", (input, text) => expect(inputSummary(input)).toBe(text));

  it("seeding rate uses a decimal point", () => {
    expect(seedingRateText(400, 45, 90)).toBe("≈ 200.0 kg/ha");
    expect(seedingRateText(400, 45, 0)).toBe("Completează MMB + germinație + plante/m²");
    expect(seedingRateText(null, 45, 90)).toBe("Completează MMB + germinație + plante/m²");
  });

  it.each([
    ["2,5", 2.5],
    ["2.5", 2.5],
    [" 3 ", 3],
    ["-4", -4],
    ["2 kg", null],
    ["2,5,1", null],
    ["", null],
    ["abc", null],
    [undefined, null],
  ])("reads the correction %j", (answer, value) => expect(readCorrection(answer)).toBe(value));

  it("takes the sign from the button and ignores non-positive answers", () => {
    expect(correctionDelta("2,5", -1)).toBe(-2.5);
    expect(correctionDelta("-3", 1)).toBeNull();
    expect(correctionDelta("0", 1)).toBeNull();
  });

  it("drops an emptied micronutrient key", () => {
    expect(withMicro({ b: 1, zn: 2 }, "b", "")).toEqual({ zn: 2 });
    expect(withMicro(undefined, "fe", "0.5")).toEqual({ fe: 0.5 });
  });
});

describe("sensor rules", () => {
  const now = Date.UTC(2026, 5, 10, 12);
  const ago = (ms: number) => new Date(now - ms).toISOString();
  it.each([
    [null, "niciodată", false],
    [ago(30_000), "acum", true],
    [ago(59 * 60_000), "acum 59 min", true],
    [ago(23 * 3_600_000), "acum 23 h", true],
    [ago(24 * 3_600_000), new Date(now - 24 * 3_600_000).toLocaleDateString("ro-RO"), true],
    [ago(25 * 3_600_000), new Date(now - 25 * 3_600_000).toLocaleDateString("ro-RO"), false],
  ])("age and online of %s", (at, age, online) => {
    expect(readingAge(at, now)).toBe(age);
    expect(isOnline(at, now)).toBe(online);
  });

  it("battery is low at 15 % and below", () => {
    expect([16, 15, 0, null].map(batteryLow)).toEqual([false, true, true, false]);
  });

  it("type change keeps a typed unit and drops the other placement", () => {
    const form = { sensor_type: "soil_moisture", unit: "%", parcel_id: "3", equipment_id: "" };
    const tracker = changeSensorType(form, "gps_tracker");
    expect(tracker).toMatchObject({ unit: "", parcel_id: "" });
    const back = changeSensorType({ ...tracker, equipment_id: "7" }, "air_temperature");
    expect(back).toMatchObject({ unit: "°C", equipment_id: "" });
    expect(changeSensorType({ ...form, unit: "vol%" }, "rainfall").unit).toBe("vol%");
  });
});

describe("monitoring rules", () => {
  it.each([
    [{ t_min: 0, precip_mm: 12 }, "frost"],
    [{ t_min: 3, precip_mm: 5 }, "heavy-rain"],
    [{ t_min: 3, precip_mm: 1 }, "cloud"],
    [{ t_min: null, precip_mm: 0.9 }, "sun"],
  ])("weather icon %#", (day, icon) => expect(weatherIcon(day)).toBe(icon));

  it("reads a day as local midnight", () => {
    const d = localDay("2026-03-01");
    expect([d.getFullYear(), d.getMonth(), d.getDate(), d.getHours()]).toEqual([2026, 2, 1, 0]);
  });

  it.each([
    [0.6, "#15803d"],
    [0.5999, "#65a30d"],
    [0.4, "#65a30d"],
    [0.25, "#ca8a04"],
    [0.2499, "#dc2626"],
  ])("index colour at %s", (value, color) => expect(indexColor(value)).toBe(color));

  it("builds the rotation grid: ascending years, sorted rows, last campaign wins, unknown crop grey", () => {
    const cycle = (parcel: string, crop: string, cropId: number, year: number) =>
      ({ parcel_id: parcel, parcel_name: parcel, crop_name: crop, crop_id: cropId, season_year: year }) as unknown as CropCycle;
    const grid = rotationGrid(
      [cycle("Ștei", "Grâu", 1, 2026), cycle("Arini", "Porumb", 2, 2025), cycle("Arini", "Grâu", 1, 2025), cycle("Ștei", "Rapiță", 9, 2024)],
      [{ id: 1, category: "cereals" }, { id: 2, category: "cereals" }] as unknown as Crop[],
    );
    expect(grid.years).toEqual([2024, 2025, 2026]);
    expect(grid.rows.map((r) => r.parcel)).toEqual(["Arini", "Ștei"]);
    expect(grid.rows[0].cells[1]).toEqual({ crop: "Grâu", color: "#f59e0b", title: "Grâu (2025)" });
    expect(grid.rows[1].cells[0]?.color).toBe("#9ca3af");
    expect(grid.rows[0].cells[0]).toBeNull();
  });
});
