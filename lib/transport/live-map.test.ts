import { describe, expect, it } from "vitest";
import type { VehiclePosition } from "@/lib/api/fleet-live";
import { boundsToFit, diffMarkers, fitBounds, isMoving, liveCountsText, markerColour, MOVING_COLOUR, STOPPED_COLOUR } from "./live-map";

const row = (vehicle_id: number, lat: number | null, lon: number | null, speed_kph: number | null = 0): VehiclePosition => ({
  vehicle_id,
  plate_number: `B ${vehicle_id}`,
  lat,
  lon,
  speed_kph,
  ignition: true,
  time: "2026-12-18T08:00:00Z",
});

describe("moving rule", () => {
  it.each([
    [null, false],
    [3, false],
    [3.1, true],
  ])("speed %s moving %s", (speed, moving) => {
    expect(isMoving({ speed_kph: speed })).toBe(moving);
    expect(markerColour({ speed_kph: speed })).toBe(moving ? MOVING_COLOUR : STOPPED_COLOUR);
  });

  it("counts a coordinate-less row but draws no marker for it", () => {
    const rows = [row(1, 44.4, 26.1, 50), row(2, null, 26, 70), row(3, 45, 25, 0)];
    expect(liveCountsText(rows)).toBe("3 vehicule cu semnal · 2 în mișcare");
    expect(diffMarkers([], rows).add.map((r) => r.vehicle_id)).toEqual([1, 3]);
  });
});

describe("marker update", () => {
  it("adds new vehicles, updates known ones in place and removes the gone", () => {
    const diff = diffMarkers([1, 2, 4], [row(1, 44.5, 26.2, 60), row(2, 45, 25, 0), row(3, 46, 24), row(4, null, null)]);
    expect(diff.add.map((r) => r.vehicle_id)).toEqual([3]);
    expect(diff.update.map((r) => [r.vehicle_id, r.lat])).toEqual([
      [1, 44.5],
      [2, 45],
    ]);
    expect(diff.remove).toEqual([4]);
  });

  it("fits once: not on an empty first answer, then on the first positions, never after", () => {
    const answers = [[], [row(1, 44, 26)], [row(1, 47, 22)]];
    let fitted = false;
    const fits = answers.map((rows) => {
      const bounds = boundsToFit(fitted, rows);
      if (bounds) fitted = true;
      return bounds;
    });
    expect(fits).toEqual([null, [[26, 44], [26, 44]], null]);
  });

  it("fits nothing on an empty answer and the drawn rows once they come", () => {
    expect(fitBounds([row(1, null, 26)])).toBeNull();
    expect(fitBounds([row(1, 44, 26), row(2, 46, 23)])).toEqual([
      [23, 44],
      [26, 46],
    ]);
  });
});
