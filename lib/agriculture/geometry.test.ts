import { describe, expect, it } from "vitest";
import { areaHectares, closedPolygon, importItem, outerRing, parseBoundaryFile, parseParcelsFile, ringCentroid, type Ring } from "./geometry";

const square: Ring = [
  [25, 45],
  [25.001, 45],
  [25.001, 45.001],
  [25, 45.001],
];

describe("parcel geometry", () => {
  it.each([
    ["empty", [] as Ring, 0],
    ["two points", square.slice(0, 2), 0],
  ])("area of %s is 0", (_name, ring, expected) => expect(areaHectares(ring)).toBe(expected));

  it("the 0.001° square near 45° is about 0.87 ha in both orientations and when closed", () => {
    const area = areaHectares(square);
    expect(area).toBeCloseTo(0.874, 2);
    expect(areaHectares([...square].reverse())).toBeCloseTo(area, 10);
    expect(areaHectares([...square, square[0]])).toBeCloseTo(area, 10);
  });

  it("a 0.01° square is a hundred times larger", () => {
    const big: Ring = square.map(([x, y]) => [25 + (x - 25) * 10, 45 + (y - 45) * 10]);
    expect(areaHectares(big) / areaHectares(square)).toBeCloseTo(100, 0);
  });

  it("centroid is the plain mean of the vertices, the repeated point counting once more", () => {
    expect(ringCentroid([])).toBeNull();
    const open = ringCentroid(square)!;
    expect(open[0]).toBeCloseTo(25.0005, 10);
    expect(open[1]).toBeCloseTo(45.0005, 10);
    const closed = ringCentroid([...square, square[0]])!;
    expect(closed[0]).toBeCloseTo((25 * 3 + 25.001 * 2) / 5, 10);
  });

  it("closes the ring once", () => {
    expect(closedPolygon(square).coordinates[0]).toHaveLength(5);
    expect(closedPolygon([...square, square[0]]).coordinates[0]).toHaveLength(5);
  });

  it.each([
    ["Polygon", { type: "Polygon", coordinates: [square] }, square],
    ["MultiPolygon (first)", { type: "MultiPolygon", coordinates: [[square], [[[1, 1], [2, 2], [3, 1]]]] }, square],
    ["Feature", { type: "Feature", geometry: { type: "Polygon", coordinates: [square] } }, square],
    ["FeatureCollection", { type: "FeatureCollection", features: [{ type: "Feature", geometry: { type: "Polygon", coordinates: [square] } }] }, square],
    ["Point", { type: "Point", coordinates: [1, 2] }, null],
    ["null", null, null],
  ])("outerRing of %s", (_n, value, expected) => expect(outerRing(value)).toEqual(expected));
});

const kml = (body: string, ns = true) =>
  `<?xml version="1.0"?><kml${ns ? ' xmlns="http://www.opengis.net/kml/2.2"' : ""}><Document>${body}</Document></kml>`;
const placemark = (name: string | null, coords: string) =>
  `<Placemark>${name === null ? "" : `<name>${name}</name>`}<Polygon><outerBoundaryIs><LinearRing><coordinates>${coords}</coordinates></LinearRing></outerBoundaryIs></Polygon></Placemark>`;
const coords = "25,45,100 25.001,45,100\n 25.001,45.001 abc,45 25,45.001,0";

describe("boundary files", () => {
  it("reads the first KML contour with namespace, altitudes and a dropped tuple; capital extension", () => {
    expect(parseBoundaryFile("Parcela.KML", kml(placemark("A", coords)))).toEqual(square);
    expect(parseBoundaryFile("p.kml", kml(placemark("A", coords), false))).toEqual(square);
    expect(parseBoundaryFile("p.kml", kml(placemark("A", "25,45 26,46")))).toBeNull();
  });

  it("reads GeoJSON, falls back to KML when JSON fails, and gives none otherwise", () => {
    expect(parseBoundaryFile("p.geojson", JSON.stringify({ type: "Polygon", coordinates: [square] }))).toEqual(square);
    expect(parseBoundaryFile("p.json", kml(placemark("A", coords)))).toEqual(square);
    expect(parseBoundaryFile("p.json", "neither")).toBeNull();
    expect(parseBoundaryFile("p.json", "{}")).toBeNull();
  });

  it("imports the KML placemarks with their names or their position", () => {
    const file = kml(placemark("Nord", coords) + placemark(null, "25,45 26,46") + placemark(null, coords));
    expect(parseParcelsFile("f.kml", file).map((p) => p.name)).toEqual(["Nord", "Parcelă 3"]);
  });

  it("names GeoJSON features by property precedence, numeric ids and position", () => {
    const feature = (properties: Record<string, unknown>) => ({ type: "Feature", properties, geometry: { type: "Polygon", coordinates: [square] } });
    const file = JSON.stringify({
      type: "FeatureCollection",
      features: [
        feature({ NAME: "b", nume: "a" }),
        feature({ id: 17 }),
        feature({ name: "  ", denumire: "" }),
        { type: "Feature", properties: { name: "x" }, geometry: { type: "Point", coordinates: [1, 2] } },
      ],
    });
    expect(parseParcelsFile("f.geojson", file).map((p) => p.name)).toEqual(["a", "17", "Parcelă 3"]);
    expect(parseParcelsFile("f.geojson", JSON.stringify({ type: "MultiPolygon", coordinates: [[square]] }))).toEqual([{ name: "Parcelă 1", ring: square }]);
    expect(parseParcelsFile("f.json", kml(placemark("K", coords)))).toHaveLength(1);
    expect(parseParcelsFile("f.json", "nope")).toEqual([]);
    expect(parseParcelsFile("f.kml", "<kml")).toEqual([]);
  });

  it("rounds import items to 4 decimals (area) and 6 (centroid)", () => {
    const ring: Ring = [
      [25.1234567, 45.1234567],
      [25.1334567, 45.1234567],
      [25.1334567, 45.1334567],
    ];
    const item = importItem({ name: "P", ring });
    expect(item.area_ha).toBe(Math.round(areaHectares(ring) * 1e4) / 1e4);
    expect(item.centroid_lon).toBe(25.130123);
    expect(item.centroid_lat).toBe(45.126790);
    expect(item.boundary.coordinates[0]).toHaveLength(4);
  });
});
