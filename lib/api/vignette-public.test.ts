import { http, HttpResponse } from "msw";
import { beforeEach, describe, expect, it } from "vitest";
import { BROWSER_API, resetWorld, signIn, startTestService } from "./testing";
import { vignetteAccountApi, vignettePublicApi } from "./vignette-public";
import snapshot from "@/lib/vignette/catalog-snapshot.json";

const service = startTestService();
beforeEach(() => resetWorld());

const order = { token: "t/1", status: "paid", country_code: "BG", duration_label: "7 zile", plate_number: "B123ABC", valid_from: "", valid_until: "", provider_ref: "", total_price: "15.91", currency: "EUR" };

describe("the toll shop's client", () => {
  it("sends no bearer token, lower-cases the product and encodes tokens", async () => {
    signIn();
    const seen: { path: string; auth: string | null }[] = [];
    service.use(
      http.get(`${BROWSER_API}/public/vignette/:code/order/:token`, ({ request }) => {
        seen.push({ path: new URL(request.url).pathname, auth: request.headers.get("authorization") });
        return HttpResponse.json(order);
      }),
    );
    await vignettePublicApi.orderStatus("t/1", "RO");
    await vignettePublicApi.orderStatus("t/1");
    expect(seen).toEqual([
      { path: "/api/public/vignette/ro/order/t%2F1", auth: null },
      { path: "/api/public/vignette/bg/order/t%2F1", auth: null },
    ]);
  });

  it("looks a VIN up under ro by default, with the query encoded", async () => {
    let url = "";
    service.use(
      http.get(`${BROWSER_API}/public/vignette/:code/vin`, ({ request }) => {
        url = request.url;
        return HttpResponse.json({ vin: "WVWZZZ1JZ3W386752" });
      }),
    );
    expect(await vignettePublicApi.vinLookup("B 123", "RO")).toBe("WVWZZZ1JZ3W386752");
    expect(url).toBe(`${BROWSER_API}/public/vignette/ro/vin?plate=B%20123&plate_country=RO`);
  });

  it.each([
    ["a missing field", { ...order, currency: undefined }],
    ["an unknown status", { ...order, status: "shipped" }],
  ])("refuses an order answer with %s", async (_, body) => {
    service.use(http.get(`${BROWSER_API}/public/vignette/bg/order/x`, () => HttpResponse.json(body)));
    await expect(vignettePublicApi.orderStatus("x")).rejects.toMatchObject({ name: "ApiError", code: "malformed_answer" });
  });

  it("fills the catalogue's and the plate status's defaults, and refuses a catalogue without its currency", async () => {
    const { kind: _kind, requires_vin: _vin, pricing: _pricing, ron_rate: _r, try_rate: _t, gbp_rate: _g, ...bare } = snapshot.BG;
    service.use(
      http.get(`${BROWSER_API}/public/vignette/bg/catalog`, () => HttpResponse.json(bare)),
      http.get(`${BROWSER_API}/public/vignette/ro/catalog`, () => HttpResponse.json({ ...snapshot.RO, currency: undefined })),
      http.get(`${BROWSER_API}/public/vignette/bg/plate-status`, () => HttpResponse.json({ found: true, other_countries: [{ country_code: "RO" }] })),
    );
    expect(await vignettePublicApi.catalog()).toMatchObject({ kind: "vignette", requires_vin: false, pricing: {}, ron_rate: "0", gbp_rate: "0" });
    await expect(vignettePublicApi.catalog("RO")).rejects.toMatchObject({ code: "malformed_answer" });
    expect(await vignettePublicApi.plateStatus("B1")).toEqual({
      found: true,
      active: false,
      status: "",
      valid_from: "",
      valid_until: "",
      country_code: "",
      duration_label: "",
      document_url: "",
      other_countries: [{ country_code: "RO", country_name: "", slug: "", active: false, valid_until: "" }],
    });
  });

  it("refuses an account order without its document link and reads the code channel", async () => {
    service.use(
      http.get(`${BROWSER_API}/public/vignette/account/orders`, () => HttpResponse.json([{ ...order, created_at: "2026-01-01T00:00:00Z" }])),
      http.post(`${BROWSER_API}/public/vignette/account/request-code`, () => HttpResponse.json({ channel: "sms" })),
    );
    await expect(vignetteAccountApi.orders()).rejects.toMatchObject({ code: "malformed_answer" });
    expect(await vignetteAccountApi.requestCode("+40722")).toEqual({ channel: "sms" });
  });
});
