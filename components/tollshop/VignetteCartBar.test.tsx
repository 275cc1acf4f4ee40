import { render, screen } from "@testing-library/react";
import { http, HttpResponse } from "msw";
import { beforeEach, describe, expect, it } from "vitest";
import { BROWSER_API, resetWorld, startTestService } from "@/lib/api/testing";
import { buildTimeCatalogs } from "@/lib/vignette/catalog";
import { writeCart, type VignetteCartItem } from "@/lib/vignette/cart";
import { VignetteCartBar } from "./VignetteCartBar";

const service = startTestService();

const item: VignetteCartItem = {
  countryCode: "BG",
  countrySlug: "bulgaria",
  countryName: "Bulgaria",
  category: "car",
  durationCode: "7d",
  durationLabel: "7 zile",
  plate: "B123ABC",
  plateCountry: "RO",
  vin: "",
  start: "",
  total: "15.91",
  currency: "EUR",
  buyerEmail: "",
  buyerPhone: "",
  sms: false,
};

beforeEach(async () => {
  await resetWorld();
  window.localStorage.clear();
});

describe("the cart's other countries", () => {
  it("offers only the products that can be bought, not a bridge pass without durations", async () => {
    const bridge = { ...buildTimeCatalogs.BG, country_code: "POD", country: "Trecere pod Fetești", kind: "bridge", durations: [], pricing: {} };
    service.use(
      http.get(`${BROWSER_API}/public/vignette/products`, () =>
        HttpResponse.json([
          { country_code: "BG", name: "Bulgaria", flag: "🇧🇬", slug: "bulgaria", kind: "vignette" },
          { country_code: "RO", name: "România", flag: "🇷🇴", slug: "romania", kind: "vignette" },
          { country_code: "POD", name: "Trecere pod Fetești", flag: "🌉", slug: "trecere-pod", kind: "bridge" },
        ]),
      ),
      http.get(`${BROWSER_API}/public/vignette/:code/catalog`, ({ params }) =>
        HttpResponse.json(params.code === "pod" ? bridge : buildTimeCatalogs[String(params.code).toUpperCase() as "BG" | "RO"]),
      ),
    );
    writeCart([item]);
    render(<VignetteCartBar code="BG" locale="ro" />);
    expect(await screen.findByRole("link", { name: /România/ })).toHaveAttribute("href", "/romania");
    expect(screen.getByText(/Adaugă altă țară \(−5%\)/)).toBeInTheDocument();
    expect(screen.queryByRole("link", { name: /Trecere pod/ })).toBeNull();
  });
});
