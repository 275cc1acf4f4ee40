import { act, render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { http, HttpResponse } from "msw";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { BROWSER_API, resetWorld, startTestService } from "@/lib/api/testing";
import { buildTimeCatalogs } from "@/lib/vignette/catalog";
import { tollDictionary } from "@/lib/vignette/toll-dictionary";
import { ASSISTANT_OPEN_EVENT, OrdersAssistant } from "./OrdersAssistant";
import { VignetaBulgariaClient } from "./VignetaBulgariaClient";

vi.mock("./toll-card-form", () => ({
  TollCardForm: ({ submitLabel }: { submitLabel: string }) => <p data-testid="card-form">{submitLabel}</p>,
}));

const service = startTestService();

beforeEach(async () => {
  await resetWorld();
  localStorage.clear();
});
afterEach(() => vi.useRealTimers());

function serveCatalog(code: "bg" | "ro") {
  service.use(
    http.get(`${BROWSER_API}/public/vignette/${code}/catalog`, () => HttpResponse.json(buildTimeCatalogs[code.toUpperCase() as "BG" | "RO"])),
    http.get(`${BROWSER_API}/public/vignette/products`, () => HttpResponse.json([])),
    http.get(`${BROWSER_API}/public/vignette/ro/vin`, () => HttpResponse.json({ vin: "" })),
  );
}

const form = (code: "BG" | "RO", locale: string) => (
  <VignetaBulgariaClient code={code} slug={code === "BG" ? "bulgaria" : "romania"} locale={locale} texts={tollDictionary(locale, code)} initialCatalog={buildTimeCatalogs[code]} />
);

describe("the order form", () => {
  it("offers RO category C its own rows and moves a 10-day choice to 1 day", async () => {
    serveCatalog("ro");
    const user = userEvent.setup();
    render(form("RO", "ro"));
    await user.click(screen.getByRole("radio", { name: /10 zile/ }));
    await user.selectOptions(screen.getByRole("combobox"), "C");
    const rows = screen.getAllByRole("radio").map((r) => r.querySelector("span span")?.textContent);
    expect(rows).toEqual(["1 zi", "7 zile", "30 zile", "12 luni"]);
    expect(screen.getByRole("radio", { name: /1 zi/ })).toHaveAttribute("aria-checked", "true");
  });

  it("keeps Continue disabled for a motorbike, checks the plate as typed and warns a German visitor who picks Bulgaria", async () => {
    serveCatalog("bg");
    const user = userEvent.setup();
    render(form("BG", "de"));
    await user.click(screen.getByRole("button", { name: "Weiter" }));
    await user.click(screen.getByRole("radio", { name: "Motorrad" }));
    expect(screen.getByText("Motorräder brauchen keine Vignette")).toBeInTheDocument();
    expect(screen.getByRole("button", { name: "Weiter" })).toBeDisabled();
    await user.click(screen.getByRole("radio", { name: "Pkw" }));
    const plate = screen.getByLabelText("Kennzeichen");
    await user.type(plate, "cb 12-34 abxyz");
    expect(plate).toHaveValue("CB1234AB");
    expect(screen.queryByRole("alert")).toBeNull();
    await user.click(screen.getByRole("button", { name: "Zulassungsland" }));
    await user.type(screen.getByPlaceholderText("Land suchen…"), "Bulgarien");
    await user.click(screen.getByRole("option", { name: /Bulgarien/ }));
    expect(screen.getByRole("alert")).toHaveTextContent("Sie haben Bulgarien als Zulassungsland gewählt.");
    expect(screen.getByText("Format korrekt")).toBeInTheDocument();
  });

  it("sends a car with a trailer as a bundle of two, with the trailer at the full row price", async () => {
    serveCatalog("bg");
    let bundle: Record<string, unknown> | null = null;
    service.use(
      http.post(`${BROWSER_API}/public/vignette/bundle`, async ({ request }) => {
        bundle = (await request.json()) as Record<string, unknown>;
        return HttpResponse.json({ bundle_id: "b1", client_secret: "pi_1_secret_x", publishable_key: "pk_test" }, { status: 201 });
      }),
    );
    const user = userEvent.setup();
    render(form("BG", "ro"));
    await user.click(screen.getByRole("button", { name: "Continuă" }));
    await user.type(screen.getByLabelText("Număr de înmatriculare"), "B123ABC");
    await user.click(screen.getByLabelText("Adaugă vinietă pentru remorcă / rulotă"));
    expect(screen.getByRole("button", { name: "Continuă" })).toBeDisabled();
    await user.type(screen.getByLabelText("Numărul remorcii"), "B99XYZ");
    await user.click(screen.getByRole("button", { name: "Continuă" }));
    await user.type(screen.getByPlaceholderText("adresa@email.ro"), "ana@example.com");
    await user.click(screen.getByRole("button", { name: "Continuă" }));
    const review = screen.getByTestId("review");
    expect(within(review).getByText("Vinietă remorcă (B99XYZ)").nextSibling).toHaveTextContent("15.91 EUR");
    expect(within(review).getByText("Total").nextSibling).toHaveTextContent("31.82 EUR (≈ 167 lei)");
    await user.click(screen.getByRole("button", { name: "Continuă spre plată" }));
    expect(await screen.findByTestId("card-form")).toHaveTextContent("Plătește 31.82 EUR");
    expect(bundle).toMatchObject({
      items: [
        { country_code: "BG", duration_code: "7d", plate_number: "B123ABC", plate_country: "RO", vehicle_category: "car" },
        { country_code: "BG", duration_code: "7d", plate_number: "B99XYZ", plate_country: "RO", vehicle_category: "autorulota" },
      ],
      buyer_email: "ana@example.com",
      sms_confirmation: false,
      locale: "ro",
    });
    await user.click(screen.getByRole("checkbox", { name: /Sunt de acord/ }));
    expect(screen.queryByTestId("card-form")).toBeNull();
    expect(screen.getByRole("button", { name: "Continuă spre plată" })).toBeDisabled();
    expect(screen.getByText("Bifează acordul pentru a continua.")).toBeInTheDocument();
  });

  it("adds the car and its trailer to the cart as two items", async () => {
    serveCatalog("bg");
    const user = userEvent.setup();
    render(form("BG", "ro"));
    await user.click(screen.getByRole("button", { name: "Continuă" }));
    await user.type(screen.getByLabelText("Număr de înmatriculare"), "B123ABC");
    await user.click(screen.getByLabelText("Adaugă vinietă pentru remorcă / rulotă"));
    await user.type(screen.getByLabelText("Numărul remorcii"), "B99XYZ");
    await user.click(screen.getByRole("button", { name: "Continuă" }));
    await user.type(screen.getByPlaceholderText("adresa@email.ro"), "ana@example.com");
    await user.click(screen.getByRole("button", { name: "Continuă" }));
    await user.click(screen.getByRole("button", { name: "Adaugă în coș (+altă țară −5%)" }));
    expect(screen.getByText("✓ Adăugat în coș.")).toBeInTheDocument();
    const cart = JSON.parse(localStorage.getItem("lom_vignette_cart") ?? "[]");
    expect(cart.map((i: { plate: string; category: string; total: string }) => [i.plate, i.category, i.total])).toEqual([
      ["B123ABC", "car", "15.91"],
      ["B99XYZ", "autorulota", "15.91"],
    ]);
  });
});

describe("the orders assistant", () => {
  it("answers not-received with the orders link, waits for a plate and looks it up", async () => {
    vi.useFakeTimers({ shouldAdvanceTime: true });
    const asked: string[] = [];
    const sent: unknown[] = [];
    service.use(
      http.get(`${BROWSER_API}/public/vignette/bg/plate-status`, ({ request }) => {
        asked.push(new URL(request.url).searchParams.get("plate") ?? "");
        return HttpResponse.json({ found: true, active: true, valid_from: "2027-01-10", valid_until: "2027-01-16", document_url: "javascript:alert(1)" });
      }),
      http.post(`${BROWSER_API}/public/vignette/bg/support`, async ({ request }) => {
        sent.push(await request.json());
        return new HttpResponse(null, { status: 204 });
      }),
    );
    const user = userEvent.setup({ advanceTimers: vi.advanceTimersByTime });
    render(<OrdersAssistant code="BG" locale="ro" productName="Vinietă electronică Bulgaria" />);
    act(() => void window.dispatchEvent(new Event(ASSISTANT_OPEN_EVENT)));
    const box = await screen.findByLabelText("Scrie o întrebare sau numărul…");
    await user.type(box, "nu am primit vinieta{Enter}");
    await act(() => vi.advanceTimersByTimeAsync(350));
    expect(await screen.findByText(/Îți poți vedea comenzile aici: \/bulgaria\/cont/)).toBeInTheDocument();
    await user.type(box, "salut{Enter}");
    await act(() => vi.advanceTimersByTimeAsync(300));
    expect(await screen.findByText(/Nu am recunoscut un număr de înmatriculare/)).toBeInTheDocument();
    await user.type(box, "CT 12 ABC{Enter}");
    await act(() => vi.advanceTimersByTimeAsync(350));
    await waitFor(() => expect(asked).toEqual(["CT12ABC"]));
    // A javascript: link counts as no document: the help answer, with the signal offer.
    expect(await screen.findByText(/Numărul CT12ABC are o vinietă activă valabilă de la 10\.01\.2027 până la 16\.01\.2027/)).toBeInTheDocument();
    expect(screen.queryByRole("link", { name: "Descarcă vinieta" })).toBeNull();
    await user.click(screen.getByRole("button", { name: "Trimite semnal la suport" }));
    const message = screen.getByLabelText("Mesajul tău");
    expect(screen.getByLabelText("Număr (opțional)")).toHaveValue("CT12ABC");
    await user.clear(message);
    await user.type(message, "ok");
    await user.click(screen.getByRole("button", { name: "Trimite" }));
    expect(screen.getByRole("alert")).toHaveTextContent("Scrie mesajul (cel puțin 3 caractere).");
    expect(sent).toEqual([]);
    await user.type(message, "!!");
    await user.click(screen.getByRole("button", { name: "Trimite" }));
    expect(await screen.findByText("Semnal trimis ✓")).toBeInTheDocument();
    expect(sent).toEqual([{ message: "ok!!", contact: "", plate: "CT12ABC", topic: "not_received" }]);
  });
});
