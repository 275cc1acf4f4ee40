import { screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { http, HttpResponse } from "msw";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { renderPage, resetPageMocks, sonnerMock, toasts } from "@/components/auth/test-support";
import { BROWSER_API, DESKTOP_API, enterDesktop, resetWorld, setOfflineMode, signIn, startTestService } from "@/lib/api/testing";
import type { Client } from "@/lib/api/clients";
import { ClientFormModal } from "./ClientFormModal";

vi.mock("sonner", () => sonnerMock());

const service = startTestService();

function serve() {
  const seen = { searches: [] as string[], created: [] as unknown[], lookups: [] as unknown[] };
  service.use(
    http.get(`${BROWSER_API}/companies/current/settings`, () => HttpResponse.json({ invoicing: {}, branding: {}, portal: {}, notifications: {} })),
    http.get(`${BROWSER_API}/liste-preturi`, () => HttpResponse.json([{ id: 1, name: "Parteneri", items: 2 }])),
    http.get(`${BROWSER_API}/cui/search`, ({ request }) => {
      const q = new URL(request.url).searchParams.get("q") ?? "";
      seen.searches.push(q);
      return HttpResponse.json(
        q.toLowerCase().includes("noua")
          ? [{ denumire: "NOUA FIRMĂ DEMO SRL", cui: "16000003", regCom: "J22/89/2024", localitate: "Iași", judet: "Iași", platitorTVA: "Da", source: "onrc" }]
          : [],
      );
    }),
    http.post(`${BROWSER_API}/cui/lookup`, async ({ request }) => {
      const body = await request.json();
      seen.lookups.push(body);
      return HttpResponse.json({ detail: "Nu am găsit firma." }, { status: 404 });
    }),
    http.post(`${BROWSER_API}/clienti`, async ({ request }) => {
      const body = (await request.json()) as Record<string, unknown>;
      seen.created.push(body);
      return HttpResponse.json({ id: 99, ...body }, { status: 201 });
    }),
  );
  return seen;
}

beforeEach(async () => {
  await resetWorld();
  resetPageMocks();
  signIn();
});

describe("the customer dialog", () => {
  it("searches the register once the typing settles, fills the form from a hit and saves it", async () => {
    const seen = serve();
    const onCreated = vi.fn();
    const onClose = vi.fn();
    const u = userEvent.setup();
    renderPage(<ClientFormModal isOpen onClose={onClose} onCreated={onCreated} />);
    expect(await screen.findByPlaceholderText("Implicit firmă: 30 zile")).toBeInTheDocument();
    await u.type(screen.getByLabelText("CUI (caută după nume sau cod)"), "noua");
    await u.click(await screen.findByRole("option", { name: /NOUA FIRMĂ DEMO SRL/ }));
    // One search for the settled text, none for each keystroke.
    expect(seen.searches).toEqual(["noua"]);
    expect(toasts.success).toHaveBeenCalledWith("Date completate din registru.");
    expect(screen.getByLabelText("Denumire *")).toHaveValue("NOUA FIRMĂ DEMO SRL");
    expect(screen.getByLabelText("Plătitor de TVA")).toBeChecked();

    await u.selectOptions(screen.getByLabelText("Listă de prețuri"), "Parteneri");
    await u.click(screen.getByRole("button", { name: "Adaugă client" }));
    await waitFor(() => expect(onCreated).toHaveBeenCalled());
    expect(seen.created[0]).toMatchObject({ name: "NOUA FIRMĂ DEMO SRL", legal_name: "NOUA FIRMĂ DEMO SRL", cui: "16000003", city: "Iași", price_list_id: 1, payment_term_days: null, country: "RO" });
    expect(toasts.success).toHaveBeenCalledWith("Client adăugat.");
    expect(onClose).toHaveBeenCalled();
  });

  it("with storage on the device, a customer the service did not get says it is queued, not added", async () => {
    enterDesktop();
    setOfflineMode(true);
    signIn();
    service.use(
      http.get(`${DESKTOP_API}/companies/current/settings`, () => HttpResponse.json({ invoicing: {}, branding: {}, portal: {}, notifications: {} })),
      http.get(`${DESKTOP_API}/liste-preturi`, () => HttpResponse.json([])),
      http.post(`${DESKTOP_API}/clienti`, () => HttpResponse.error()),
    );
    const u = userEvent.setup();
    renderPage(<ClientFormModal isOpen onClose={vi.fn()} />);
    await u.type(await screen.findByLabelText("Denumire *"), "Beta Service SRL");
    await u.click(screen.getByRole("button", { name: "Adaugă client" }));
    await waitFor(() => expect(toasts.info).toHaveBeenCalledWith("Fără conexiune: clientul se trimite când revine rețeaua."));
    expect(toasts.success).not.toHaveBeenCalledWith("Client adăugat.");
  });

  it("offers the ANAF lookup for a tax id the register does not know, and reports a company not found", async () => {
    const seen = serve();
    const u = userEvent.setup();
    renderPage(<ClientFormModal isOpen onClose={() => {}} />);
    await u.type(await screen.findByLabelText("CUI (caută după nume sau cod)"), "RO 1234567");
    await u.click(await screen.findByRole("button", { name: "Caută „RO 1234567” la ANAF" }));
    await waitFor(() => expect(toasts.error).toHaveBeenCalledWith("Firma nu a fost găsită la ANAF."));
    expect(seen.lookups).toEqual([{ cui: "1234567", force: false, country: "RO" }]);
  });

  it("abroad, Enter looks the VAT number up in upper case without blanks and fills the form from VIES", async () => {
    const seen = serve();
    service.use(
      http.post(`${BROWSER_API}/cui/lookup`, async ({ request }) => {
        seen.lookups.push(await request.json());
        return HttpResponse.json({ denumire: "SOCIETE DEMO SAS", cui: "FR12345678901", adresa: "1 rue Demo", localitate: "Paris", country: "FR", platitorTVA: "Da", source: "vies" });
      }),
    );
    const u = userEvent.setup();
    renderPage(<ClientFormModal isOpen onClose={() => {}} />);
    await u.selectOptions(await screen.findByLabelText("Țară"), "FR");
    await u.type(screen.getByLabelText("Nr. TVA (caută firma în UE/UK)"), "fr 123 456 789 01{Enter}");
    await waitFor(() => expect(toasts.success).toHaveBeenCalledWith("Date completate din VIES (UE)."));
    expect(seen.lookups).toEqual([{ cui: "FR12345678901", force: false, country: "FR" }]);
    expect(seen.searches).toEqual([]);
    expect(screen.getByLabelText("Denumire *")).toHaveValue("SOCIETE DEMO SAS");
    expect(screen.getByLabelText("Localitate")).toHaveValue("Paris");
  });

  it("refuses a short name and asks before closing with typed data", async () => {
    serve();
    const onClose = vi.fn();
    const u = userEvent.setup();
    renderPage(<ClientFormModal isOpen onClose={onClose} />);
    await u.type(await screen.findByLabelText("Denumire *"), "A");
    await u.click(screen.getByRole("button", { name: "Adaugă client" }));
    expect(await screen.findByText("Nume obligatoriu (min. 2 caractere)")).toBeInTheDocument();
    await u.keyboard("{Escape}");
    const question = await screen.findByRole("dialog", { name: "Modificări nesalvate" });
    expect(question).toHaveTextContent("Ai completat date despre client. Sigur vrei să închizi fără să salvezi?");
    await u.click(within(question).getByRole("button", { name: "Rămâi" }));
    expect(onClose).not.toHaveBeenCalled();
    await u.click(screen.getByRole("button", { name: "Renunță" }));
    await u.click(await screen.findByRole("button", { name: "Renunță la modificări" }));
    expect(onClose).toHaveBeenCalledTimes(1);
  });
});

describe("the customer dialog on a customer read again", () => {
  const stored = { id: 4, type: "company", name: "Transport Rapid SRL", cui: "RO16000030", city: "Cluj-Napoca", iban: "RO49AAAA1B31007593840000", phone: "" } as Client;
  // The same customer after another edit was delivered (a queued one, another user's).
  const edited = { ...stored, phone: "+40722000111", city: "Turda" } as Client;

  function open(onClose: () => void) {
    const view = renderPage(<ClientFormModal isOpen editing={stored} onClose={onClose} />);
    return (editing: Client) => view.rerender(<ClientFormModal isOpen editing={editing} onClose={onClose} />);
  }

  it("takes the new values while untouched, and closes without asking", async () => {
    serve();
    const onClose = vi.fn();
    const u = userEvent.setup();
    const readAgain = open(onClose);
    expect(await screen.findByLabelText("Localitate")).toHaveValue("Cluj-Napoca");
    readAgain(edited);
    expect(screen.getByLabelText("Localitate")).toHaveValue("Turda");
    expect(screen.getByLabelText("Telefon")).toHaveValue("+40722000111");
    await u.click(screen.getByRole("button", { name: "Renunță" }));
    expect(onClose).toHaveBeenCalledTimes(1);
    expect(screen.queryByRole("dialog", { name: "Modificări nesalvate" })).not.toBeInTheDocument();
  });

  it("keeps what the user typed through a new read, and asks before closing", async () => {
    serve();
    const onClose = vi.fn();
    const u = userEvent.setup();
    const readAgain = open(onClose);
    const iban = await screen.findByLabelText("IBAN");
    await u.clear(iban);
    await u.type(iban, "RO66BACX0000001234567890");
    readAgain(edited);
    expect(screen.getByLabelText("IBAN")).toHaveValue("RO66BACX0000001234567890");
    // The fields the user left follow the new read.
    expect(screen.getByLabelText("Localitate")).toHaveValue("Turda");
    expect(screen.getByLabelText("Telefon")).toHaveValue("+40722000111");
    await u.click(screen.getByRole("button", { name: "Renunță" }));
    expect(await screen.findByRole("dialog", { name: "Modificări nesalvate" })).toBeInTheDocument();
    expect(onClose).not.toHaveBeenCalled();
  });
});
