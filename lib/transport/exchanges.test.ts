import { describe, expect, it, vi } from "vitest";
import { ApiError } from "@/lib/api/api-error";
import type { FreightOffer } from "@/lib/api/freight-exchanges";
import { countryFilter, isMaskedCredential, providersText, publishOutcome, publishTrip, websiteHref, websiteText } from "./exchanges";

describe("credential fields", () => {
  it.each([
    ["password", true],
    ["API_PASSWORD", true],
    ["Client_Secret", true],
    ["secretKey", true],
    ["username", false],
    ["api_key", false],
    ["pass", false],
  ])("%s masked: %s", (key, masked) => expect(isMaskedCredential(key)).toBe(masked));
});

describe("exchange website", () => {
  it.each([
    ["https://www.eurofreight.example", "www.eurofreight.example", "https://www.eurofreight.example/"],
    ["http://cargo.example/ro", "cargo.example/ro", "http://cargo.example/ro"],
    ["javascript:alert(1)", "javascript:alert(1)", null],
    ["data:text/html,hi", "data:text/html,hi", null],
    ["not a url", "not a url", null],
  ])("%s shows %s, links to %j", (url, text, href) => {
    expect(websiteText(url)).toBe(text);
    expect(websiteHref(url)).toBe(href);
  });
});

describe("offer texts", () => {
  it("drops the bursa_ prefix of the providers", () => {
    expect(providersText([{ provider: "bursa_eurofreight" }, { provider: "cargoro" }])).toBe("eurofreight, cargoro");
    expect(providersText([])).toBe("—");
  });

  it("keeps at most two upper-case letters of the filter", () => {
    expect(countryFilter("de")).toBe("DE");
    expect(countryFilter("deu")).toBe("DE");
    expect(countryFilter("r")).toBe("R");
  });
});

const trip = { id: 7, code: "TR-7", origin_address: "A", dest_address: "B", cargo_description: "C", agreed_price: "100.50", currency: "RON" };
const offer = (fields: Partial<FreightOffer>): FreightOffer => ({
  id: 1,
  code: "BRS-TR-7",
  trip_id: 7,
  origin_address: "",
  dest_address: "",
  cargo_description: "",
  weight_kg: null,
  price: null,
  currency: "RON",
  status: "draft",
  published_to: [],
  ...fields,
});

describe("publishing a trip", () => {
  it("creates the BRS- offer from the trip and publishes it with no providers", async () => {
    const calls = { createOffer: vi.fn(async () => offer({ id: 3 })), listOffers: vi.fn(async () => [offer({ id: 2, code: "BRS-OTHER" })]), publishOffer: vi.fn(async () => offer({ id: 3 })) };
    await publishTrip(trip, calls);
    expect(calls.createOffer).toHaveBeenCalledWith({ code: "BRS-TR-7", trip_id: 7, origin_address: "A", dest_address: "B", cargo_description: "C", price: 100.5, currency: "RON" });
    expect(calls.publishOffer).toHaveBeenCalledWith(3, []);
  });

  it("publishes the listed offer again without asking the service to create it a second time", async () => {
    const calls = {
      createOffer: vi.fn(),
      listOffers: vi.fn(async () => [offer({ id: 2, code: "BRS-OTHER" }), offer({ id: 9 })]),
      publishOffer: vi.fn(async () => offer({ id: 9 })),
    };
    await publishTrip(trip, calls);
    expect(calls.createOffer).not.toHaveBeenCalled();
    expect(calls.publishOffer).toHaveBeenCalledWith(9, []);
  });

  it("takes the offer made meanwhile when the creation finds the code taken", async () => {
    const calls = {
      createOffer: vi.fn(async () => Promise.reject(new ApiError(409, "Oferta BRS-TR-7 există deja."))),
      listOffers: vi.fn().mockResolvedValueOnce([]).mockResolvedValueOnce([offer({ id: 9 })]),
      publishOffer: vi.fn(async () => offer({ id: 9 })),
    };
    await publishTrip(trip, calls);
    expect(calls.publishOffer).toHaveBeenCalledWith(9, []);
  });

  it.each([
    ["an exists error whose offer is not listed", new ApiError(409, "Oferta BRS-TR-7 există deja."), [offer({ code: "BRS-OTHER" })]],
    ["any other error", new ApiError(400, "Preț invalid."), []],
  ])("lets %s stand", async (_case, error, listed) => {
    const calls = { createOffer: vi.fn(async () => Promise.reject(error)), listOffers: vi.fn(async () => listed), publishOffer: vi.fn() };
    await expect(publishTrip(trip, calls)).rejects.toBe(error);
    expect(calls.publishOffer).not.toHaveBeenCalled();
  });

  it.each([
    [[], "info", "Ofertă pregătită. Conectează o bursă din Integrări pentru a publica."],
    [[{ provider: "bursa_a" }], "success", "Publicată pe 1 bursă/burse."],
    [[{ provider: "bursa_a" }, { provider: "bursa_b" }], "success", "Publicată pe 2 bursă/burse."],
  ])("published to %j: %s toast", (publishedTo, kind, text) => {
    expect(publishOutcome(offer({ published_to: publishedTo }))).toEqual({ kind, text });
  });
});
