import { screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { http, HttpResponse } from "msw";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { BROWSER_API, DESKTOP_API, enterDesktop, resetWorld, setBrowserOnline, setOfflineMode, signIn, startTestService } from "@/lib/api/testing";
import { countOutbox } from "@/lib/offline/outbox";
import { SESSION_SNAPSHOT_KEY } from "@/lib/auth/snapshot";
import { useAuthStore } from "@/lib/auth/store";
import { navigationMock, renderPage, resetPageMocks, router, sonnerMock, toasts } from "../test-support";
import { AccountPage } from "./AccountPage";

vi.mock("next/navigation", () => navigationMock());
vi.mock("sonner", () => sonnerMock());

const service = startTestService();

const me = {
  id: 7,
  email: "ana@firma.ro",
  full_name: "Popescu Ana Maria",
  phone: "+40722000111",
  address: "Str. X 1",
  is_phone_verified: true,
};
const company = {
  name: "Firma SRL",
  is_vat_payer: true,
  cui: "RO16000001",
  registration_number: "J40/1/2020",
  county: "București",
  city: "București",
  address: "Str. X 1",
  postal_code: "010101",
  website: "",
  phone: "",
  email: "",
  legal_representative: "",
  capital_social: "200 RON",
};
const devices = [
  { id: 1, label: "Chrome pe Linux", ip: "127.0.0.1", last_seen_at: "2026-12-18T09:00:00Z", is_current: true, remember: true, revoked: false },
  { id: 2, label: "Edge pe Windows", ip: null, last_seen_at: "2026-12-17T08:00:00Z", is_current: false, remember: false, revoked: true },
];

type Seen = Record<string, unknown[]>;

function serve(base: string, overrides: { user?: typeof me; emailStart?: unknown; lookup?: Response } = {}): Seen {
  const seen: Seen = { patchMe: [], password: [], emailStart: [], emailConfirm: [], revoke: [], patchCompany: [], remove: [] };
  const record = (key: string) => async ({ request }: { request: Request }) => {
    seen[key].push(request.method === "GET" ? null : await request.json());
  };
  service.use(
    http.get(`${base}/auth/me`, () => HttpResponse.json({ user: overrides.user ?? me, companies: [], selected_company_id: 1 })),
    http.patch(`${base}/auth/me`, async (info) => {
      await record("patchMe")(info);
      return HttpResponse.json({ ...(overrides.user ?? me), ...(seen.patchMe.at(-1) as object) });
    }),
    http.get(`${base}/companies/current`, () => HttpResponse.json(company)),
    http.patch(`${base}/companies/current`, async (info) => {
      await record("patchCompany")(info);
      return HttpResponse.json(company);
    }),
    http.post(`${base}/cui/lookup`, () => overrides.lookup ?? HttpResponse.json({ denumire: "FIRMA NOUĂ SRL", cui: "16000003", platitorTVA: "Nu", source: "anaf" })),
    http.get(`${base}/auth/sessions`, () => HttpResponse.json(devices)),
    http.post(`${base}/auth/sessions/:id/revoke`, async ({ params }) => {
      seen.revoke.push(params.id);
      return HttpResponse.json({});
    }),
    http.post(`${base}/auth/change-password`, async (info) => {
      await record("password")(info);
      return HttpResponse.json({});
    }),
    http.post(`${base}/auth/email-change/start`, async (info) => {
      await record("emailStart")(info);
      return HttpResponse.json(overrides.emailStart ?? { sms_required: true, masked_phone: "+40*******111" });
    }),
    http.post(`${base}/auth/email-change/confirm`, async (info) => {
      await record("emailConfirm")(info);
      return HttpResponse.json({});
    }),
    http.post(`${base}/auth/account/delete`, async (info) => {
      await record("remove")(info);
      return (seen.remove.at(-1) as { password: string }).password === "parola-buna"
        ? new HttpResponse(null, { status: 204 })
        : HttpResponse.json({ detail: "Parola este greșită." }, { status: 400 });
    }),
    http.post(`${base}/auth/logout`, () => new HttpResponse(null, { status: 204 })),
  );
  return seen;
}

beforeEach(async () => {
  await resetWorld();
  resetPageMocks();
  signIn({ ...me });
});

async function openProfile() {
  const u = userEvent.setup();
  await u.click(await screen.findByRole("button", { name: /Date utilizator.*Popescu Ana Maria – ana@firma\.ro/ }));
  return { u, dialog: await screen.findByRole("dialog", { name: "Date utilizator" }) };
}

describe("account page", () => {
  it("summarises the user and the company", async () => {
    serve(BROWSER_API);
    renderPage(<AccountPage />);
    expect(await screen.findByText("Popescu Ana Maria – ana@firma.ro")).toBeInTheDocument();
    expect(await screen.findByText("Firma SRL, București, Str. X 1")).toBeInTheDocument();
  });

  it("says beside its row that the company could not be read, and the retry brings its summary", async () => {
    serve(BROWSER_API);
    let broken = true;
    service.use(http.get(`${BROWSER_API}/companies/current`, () => (broken ? HttpResponse.json({ detail: "Firma nu poate fi citită acum." }, { status: 503 }) : HttpResponse.json(company))));
    const u = userEvent.setup();
    renderPage(<AccountPage />);
    expect(await screen.findByRole("alert")).toHaveTextContent("Firma nu poate fi citită acum.");
    broken = false;
    await u.click(screen.getByRole("button", { name: "Încearcă din nou" }));
    expect(await screen.findByText("Firma SRL, București, Str. X 1")).toBeInTheDocument();
    expect(screen.queryByRole("alert")).toBeNull();
  });

  it("opens a three-word name as Nume and Prenume and saves it back unchanged", async () => {
    const seen = serve(BROWSER_API);
    renderPage(<AccountPage />);
    const { u, dialog } = await openProfile();
    expect(within(dialog).getByLabelText("Nume")).toHaveValue("Popescu");
    expect(within(dialog).getByLabelText("Prenume")).toHaveValue("Ana Maria");
    expect(within(dialog).getByText("Telefon verificat")).toBeInTheDocument();
    await u.click(within(dialog).getByRole("button", { name: "Salvează" }));
    await waitFor(() => expect(toasts.success).toHaveBeenCalledWith("Profilul a fost actualizat."));
    expect(seen.patchMe[0]).toEqual({ full_name: "Popescu Ana Maria", phone: "+40722000111", address: "Str. X 1" });
    expect(useAuthStore.getState().accessToken).toBe("tok-1");
  });

  it("checks a password change before sending it and confirms it", async () => {
    const seen = serve(BROWSER_API);
    renderPage(<AccountPage />);
    const { u, dialog } = await openProfile();
    const change = within(dialog).getByRole("button", { name: "Schimbă parola" });
    await u.click(change);
    expect(toasts.error).toHaveBeenLastCalledWith("Completează parola curentă și parola nouă.");
    await u.type(within(dialog).getByLabelText("Parola curentă"), "parola-veche-1");
    await u.type(within(dialog).getByLabelText("Parola nouă (min. 12)"), "scurtă");
    await u.click(change);
    expect(toasts.error).toHaveBeenLastCalledWith("Parola nouă trebuie să aibă cel puțin 12 caractere.");
    await u.type(within(dialog).getByLabelText("Parola nouă (min. 12)"), "-dar-acum-lunga");
    await u.type(within(dialog).getByLabelText("Confirmă parola"), "altceva");
    await u.click(change);
    expect(toasts.error).toHaveBeenLastCalledWith("Parola nouă și confirmarea nu coincid.");
    expect(seen.password).toHaveLength(0);

    await u.clear(within(dialog).getByLabelText("Confirmă parola"));
    await u.type(within(dialog).getByLabelText("Confirmă parola"), "scurtă-dar-acum-lunga");
    await u.click(change);
    expect(await within(dialog).findByText("Rămâi logat pe acest dispozitiv. Gestionează celelalte din Setări → Dispozitive.")).toBeInTheDocument();
    expect(toasts.success).toHaveBeenCalledWith("Parolă schimbată.");
    expect(seen.password).toEqual([{ current_password: "parola-veche-1", new_password: "scurtă-dar-acum-lunga" }]);
    expect(within(dialog).getByLabelText("Parola curentă")).toHaveValue("");
  });

  it("never keeps a password change or an account deletion in the offline outbox", async () => {
    serve(BROWSER_API);
    service.use(
      http.post(`${BROWSER_API}/auth/change-password`, () => HttpResponse.error()),
      http.post(`${BROWSER_API}/auth/account/delete`, () => HttpResponse.error()),
    );
    renderPage(<AccountPage />);
    const { u, dialog } = await openProfile();
    setOfflineMode(true);
    setBrowserOnline(false);
    await u.type(within(dialog).getByLabelText("Parola curentă"), "parola-veche-1");
    await u.type(within(dialog).getByLabelText("Parola nouă (min. 12)"), "parola-noua-2027");
    await u.type(within(dialog).getByLabelText("Confirmă parola"), "parola-noua-2027");
    await u.click(within(dialog).getByRole("button", { name: "Schimbă parola" }));
    await waitFor(() => expect(toasts.error).toHaveBeenCalled());
    expect(toasts.success).not.toHaveBeenCalledWith("Parolă schimbată.");
    await u.keyboard("{Escape}");

    await u.click(await screen.findByRole("button", { name: "Șterge contul" }));
    const confirm = await screen.findByRole("dialog", { name: "Ștergi definitiv contul?" });
    await u.type(within(confirm).getByLabelText("Parola ta"), "parola-buna");
    await u.click(within(confirm).getByRole("button", { name: "Șterge definitiv" }));
    await waitFor(() => expect(toasts.error).toHaveBeenCalledTimes(2));
    expect(await countOutbox()).toBe(0);
    expect(useAuthStore.getState().user).not.toBeNull();
  });

  it("asks for the SMS code in an e-mail change only when the service says so", async () => {
    const seen = serve(BROWSER_API);
    renderPage(<AccountPage />);
    const { u, dialog } = await openProfile();
    await u.click(within(dialog).getByRole("button", { name: "Schimbă emailul de autentificare" }));
    expect(within(dialog).getByText("Introdu noua adresă — îți trimitem un cod de confirmare pe ea și un cod prin SMS, pentru siguranță.")).toBeInTheDocument();
    const send = within(dialog).getByRole("button", { name: "Trimite codul" });
    await u.type(within(dialog).getByLabelText("Email nou"), "Ana.Noua");
    expect(send).toBeDisabled();
    await u.type(within(dialog).getByLabelText("Email nou"), "@Firma.ro");
    await u.click(send);
    expect(await within(dialog).findByText("Cod trimis pe Ana.Noua@Firma.ro + cod SMS pe +40*******111. Introdu ambele coduri:")).toBeInTheDocument();
    expect(toasts.success).toHaveBeenCalledWith("Cod trimis pe noul email + cod prin SMS.");
    const confirm = within(dialog).getByRole("button", { name: "Confirmă schimbarea" });
    await u.type(within(dialog).getByLabelText("Codul de pe email (6 cifre)"), "123456");
    expect(confirm).toBeDisabled();
    await u.type(within(dialog).getByLabelText("Codul din SMS (6 cifre)"), "654321");
    await u.click(confirm);
    await waitFor(() => expect(toasts.success).toHaveBeenCalledWith("Emailul contului a fost schimbat."));
    expect(seen.emailConfirm).toEqual([{ email_code: "123456", sms_code: "654321" }]);
    expect(useAuthStore.getState().user?.email).toBe("ana.noua@firma.ro");
  });

  it("sends an empty SMS code when only the e-mail code is needed", async () => {
    const seen = serve(BROWSER_API, { user: { ...me, is_phone_verified: false }, emailStart: { sms_required: false, masked_phone: null } });
    renderPage(<AccountPage />);
    const { u, dialog } = await openProfile();
    await u.click(within(dialog).getByRole("button", { name: "Schimbă emailul de autentificare" }));
    expect(within(dialog).getByText("Introdu noua adresă — îți trimitem un cod de confirmare pe ea.")).toBeInTheDocument();
    await u.type(within(dialog).getByLabelText("Email nou"), "nou@firma.ro");
    await u.click(within(dialog).getByRole("button", { name: "Trimite codul" }));
    expect(await within(dialog).findByText("Cod trimis pe nou@firma.ro. Introdu codul primit:")).toBeInTheDocument();
    expect(within(dialog).queryByLabelText("Codul din SMS (6 cifre)")).not.toBeInTheDocument();
    await u.type(within(dialog).getByLabelText("Codul de pe email (6 cifre)"), "123456");
    await u.click(within(dialog).getByRole("button", { name: "Confirmă schimbarea" }));
    await waitFor(() => expect(seen.emailConfirm).toEqual([{ email_code: "123456", sms_code: "" }]));
  });

  it("fills the company from the register and keeps a registration number it does not know", async () => {
    const seen = serve(BROWSER_API);
    renderPage(<AccountPage />);
    const u = userEvent.setup();
    await u.click(await screen.findByRole("button", { name: /Date firmă.*Firma SRL/ }));
    const dialog = await screen.findByRole("dialog", { name: "Date firmă" });
    await u.click(within(dialog).getByRole("button", { name: "Caută date firmă în ANAF după CUI" }));
    await waitFor(() => expect(within(dialog).getByLabelText("Denumire firmă")).toHaveValue("FIRMA NOUĂ SRL"));
    expect(within(dialog).getByLabelText("CUI")).toHaveValue("16000003");
    expect(within(dialog).getByLabelText("Nr. Reg. Comerț")).toHaveValue("J40/1/2020");
    expect(within(dialog).getByRole("switch", { name: "Plătitor TVA" })).toHaveTextContent("NU");
    expect(toasts.success).toHaveBeenCalledWith("Date completate din ANAF.");

    await u.clear(within(dialog).getByLabelText("CUI"));
    await u.type(within(dialog).getByLabelText("CUI"), "RO1");
    expect(within(dialog).getByRole("button", { name: "Caută date firmă în ANAF după CUI" })).toBeDisabled();
    expect(within(dialog).getByText("Introdu un CUI valid.")).toBeInTheDocument();

    await u.click(within(dialog).getByRole("button", { name: "Salvează" }));
    await waitFor(() => expect(toasts.success).toHaveBeenCalledWith("Datele firmei au fost salvate."));
    expect(seen.patchCompany[0]).toMatchObject({ name: "FIRMA NOUĂ SRL", cui: "RO1", is_vat_payer: false, registration_number: "J40/1/2020" });
  });

  it("says when the register does not know the tax id", async () => {
    serve(BROWSER_API, { lookup: HttpResponse.json({ detail: "Not found" }, { status: 404 }) });
    renderPage(<AccountPage />);
    const u = userEvent.setup();
    await u.click(await screen.findByRole("button", { name: /Date firmă.*Firma SRL/ }));
    const dialog = await screen.findByRole("dialog", { name: "Date firmă" });
    await u.click(within(dialog).getByRole("button", { name: "Caută date firmă în ANAF după CUI" }));
    await waitFor(() => expect(toasts.error).toHaveBeenCalledWith("Firma nu a fost găsită în ANAF."));
  });

  it("lists the devices with their marks and signs this one out", async () => {
    const seen = serve(BROWSER_API);
    renderPage(<AccountPage />);
    const rows = await screen.findAllByTestId("device-row");
    expect(rows).toHaveLength(2);
    expect(within(rows[0]).getByText("acest dispozitiv")).toBeInTheDocument();
    expect(within(rows[0]).getByText(/^127\.0\.0\.1 · activ /)).toBeInTheDocument();
    expect(within(rows[1]).getByText("deconectat")).toBeInTheDocument();
    expect(within(rows[1]).getByText(/^IP necunoscut · activ /)).toBeInTheDocument();
    expect(within(rows[1]).getByRole("checkbox", { name: "Rămâi logat" })).toBeDisabled();
    expect(within(rows[1]).getByRole("button", { name: "Reactivează" })).toBeInTheDocument();
    await userEvent.setup().click(within(rows[0]).getByRole("button", { name: "Ieși" }));
    await waitFor(() => expect(toasts.success).toHaveBeenCalledWith("Dispozitiv deconectat."));
    expect(seen.revoke).toEqual(["1"]);
  });

  it("deletes the account and leaves no session on the desktop, as a sign-out does", async () => {
    enterDesktop();
    const seen = serve(DESKTOP_API);
    localStorage.setItem("lomerp_native_refresh", "ref-1");
    localStorage.setItem(SESSION_SNAPSHOT_KEY, JSON.stringify({ user: me, companies: [], selectedCompanyId: 1 }));
    renderPage(<AccountPage />);
    const u = userEvent.setup();
    await u.click(await screen.findByRole("button", { name: "Șterge contul" }));
    const dialog = await screen.findByRole("dialog", { name: "Ștergi definitiv contul?" });
    const confirm = within(dialog).getByRole("button", { name: "Șterge definitiv" });
    expect(confirm).toBeDisabled();
    await u.type(within(dialog).getByLabelText("Parola ta"), "greșită");
    await u.click(confirm);
    await waitFor(() => expect(toasts.error).toHaveBeenCalledWith("Parola este greșită."));
    expect(useAuthStore.getState().user).not.toBeNull();

    await u.clear(within(dialog).getByLabelText("Parola ta"));
    await u.type(within(dialog).getByLabelText("Parola ta"), "parola-buna");
    await u.click(confirm);
    await waitFor(() => expect(router.replace).toHaveBeenCalledWith("/login"));
    expect(toasts.success).toHaveBeenCalledWith("Contul a fost șters.");
    expect(useAuthStore.getState()).toMatchObject({ user: null, accessToken: null });
    expect(localStorage.getItem("lomerp_native_refresh")).toBeNull();
    expect(localStorage.getItem(SESSION_SNAPSHOT_KEY)).toBeNull();
    expect(seen.remove).toHaveLength(2);
  });
});
