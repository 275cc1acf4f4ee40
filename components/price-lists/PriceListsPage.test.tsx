import { fireEvent, render, screen, waitFor } from "@testing-library/react";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { http, HttpResponse } from "msw";
import { beforeEach, describe, expect, it } from "vitest";
import { BROWSER_API, resetWorld, signIn, startTestService } from "@/lib/api/testing";
import { PriceListsPage } from "./PriceListsPage";

const service = startTestService();

beforeEach(async () => {
  await resetWorld();
  signIn();
});

function renderPage() {
  const client = new QueryClient({ defaultOptions: { queries: { retry: false }, mutations: { retry: false } } });
  render(
    <QueryClientProvider client={client}>
      <PriceListsPage />
    </QueryClientProvider>,
  );
}

describe("price lists with a failed read", () => {
  it("tells the lists' failure instead of an empty column, and reads again on the retry", async () => {
    let fail = true;
    service.use(http.get(`${BROWSER_API}/liste-preturi`, () => (fail ? HttpResponse.json({}, { status: 500 }) : HttpResponse.json([{ id: 4, name: "Parteneri", items: 1 }]))));
    renderPage();
    expect((await screen.findByRole("alert")).textContent).toBe("Eroare la încărcare.");
    fail = false;
    fireEvent.click(screen.getByRole("button", { name: "Încearcă din nou" }));
    expect(await screen.findByRole("button", { name: /Parteneri/ })).toBeTruthy();
    expect(screen.queryByRole("alert")).toBeNull();
  });

  it.each([
    ["its prices", "/liste-preturi/4/items"],
    ["the products to price", "/produse"],
  ])("with %s failing shows the failure, not \"Niciun preț în listă.\" and no form to set a price", async (_what, read) => {
    // The first handler for a path answers.
    service.use(
      http.get(`${BROWSER_API}${read}`, () => HttpResponse.json({}, { status: 500 })),
      http.get(`${BROWSER_API}/liste-preturi`, () => HttpResponse.json([{ id: 4, name: "Parteneri", items: 1 }])),
      http.get(`${BROWSER_API}/liste-preturi/4/items`, () => HttpResponse.json([{ product_id: 1, product: "Ciment", price: "10" }])),
      http.get(`${BROWSER_API}/produse`, () => HttpResponse.json({ items: [], count: 0 })),
    );
    renderPage();
    fireEvent.click(await screen.findByRole("button", { name: /Parteneri/ }));
    await waitFor(() => expect(screen.getByRole("alert").textContent).toBe("Eroare la încărcare."));
    expect(screen.queryByText("Niciun preț în listă.")).toBeNull();
    expect(screen.queryByRole("button", { name: "Setează" })).toBeNull();
  });
});
