import { http, HttpResponse } from "msw";
import { beforeEach, describe, expect, it } from "vitest";
import { BROWSER_API, resetWorld, signIn, startTestService } from "./testing";
import { vehiclesApi } from "./vehicles";

const service = startTestService();

beforeEach(async () => {
  await resetWorld();
  signIn();
});

describe("vehicle detail address", () => {
  it("sends an id taken from the address as one encoded segment", async () => {
    const seen: string[] = [];
    service.use(
      http.get(`${BROWSER_API}/transport/vehicule/:id/detaliu`, ({ request }) => {
        seen.push(new URL(request.url).pathname);
        return HttpResponse.json({ odometer_km: 0 });
      }),
    );
    await vehiclesApi.detail("../../auth/me?x=1");
    expect(seen).toEqual(["/api/transport/vehicule/..%2F..%2Fauth%2Fme%3Fx%3D1/detaliu"]);
  });

  it("refuses an id that would climb out of its segment", () => {
    expect(() => vehiclesApi.detail("..")).toThrow(TypeError);
  });
});
