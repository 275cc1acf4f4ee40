import type { ReactElement } from "react";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { act, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { http, HttpResponse } from "msw";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { navigationMock, renderPage, resetPageMocks, router, toasts } from "@/components/auth/test-support";
import { BROWSER_API, resetWorld, signIn, startTestService } from "@/lib/api/testing";
import type { DispatchBoard, DispatchRecommendations } from "@/lib/api/trips";
import type { DriverTrip } from "@/lib/api/transport-drivers";
import { useAuthStore } from "@/lib/auth/store";
import { useDialogQueue } from "@/lib/ui/dialog-queue";
import { BoardDispatchDialog } from "./DispatchBoardPage";
import { DispatchModal } from "./DispatchModal";
import { TripCostsModal } from "./TripCostsModal";
import { TripDetailPage } from "./TripDetailPage";
import { TripsPage } from "./TripsPage";
import { DriverDetailPage } from "./DriverDetailPage";
import { DriverAppPage } from "./driver-app/DriverAppPage";
import { DriverLayout } from "./driver-app/DriverLayout";

vi.mock("next/navigation", () => navigationMock());
vi.mock("sonner", async () => (await import("@/components/invoices/test-support")).invoiceSonnerMock());

const service = startTestService();

beforeEach(async () => {
  await resetWorld();
  resetPageMocks();
  useDialogQueue.setState({ queue: [] });
  signIn();
});

function renderWithClient(ui: ReactElement) {
  const client = new QueryClient({ defaultOptions: { queries: { retry: false }, mutations: { retry: false } } });
  render(<QueryClientProvider client={client}>{ui}</QueryClientProvider>);
  return client;
}

describe("new trip", () => {
  it("sends all seven keys, a null price and a code of spaces", async () => {
    const sent: unknown[] = [];
    service.use(
      http.get(`${BROWSER_API}/transport/curse`, () => HttpResponse.json({ items: [], count: 1 })),
      http.post(`${BROWSER_API}/transport/curse`, async ({ request }) => {
        sent.push(await request.json());
        return HttpResponse.json({ id: 1 });
      }),
    );
    renderPage(<TripsPage />);
    expect(await screen.findByText("1 cursă")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Cursă nouă" }));
    const create = await screen.findByRole("button", { name: "Creează" });
    expect((create as HTMLButtonElement).disabled).toBe(true);
    fireEvent.change(screen.getByLabelText("Cod cursă *"), { target: { value: "   " } });
    fireEvent.click(create);
    await waitFor(() => expect(toasts.success).toHaveBeenCalledWith("Cursă creată."));
    expect(sent).toEqual([{ code: "   ", origin_address: "", dest_address: "", cargo_description: "", agreed_price: null, currency: "RON", is_dangerous: false }]);
  });
});

const vehicle = (id: number, recommended = false, eligible = true) => ({ id, plate: `B ${id}`, has_adr: false, capacity_kg: 1000, busy: false, expired_docs: 0, eligible, reason: eligible ? "" : "fără ADR", recommended });
const driver = (id: number, recommended = false) => ({ id, name: `Șofer ${id}`, has_adr: false, driving_remaining_min: 300, busy: false, current_trip: "", expired_docs: 0, eligible: true, reason: "", recommended });

describe("allocation dialog", () => {
  it("preselects the recommended pair but keeps a choice the user made", async () => {
    const reco: DispatchRecommendations = { vehicles: [vehicle(1), vehicle(2, true), vehicle(3, false, false)], drivers: [driver(1, true), driver(2)] };
    service.use(http.get(`${BROWSER_API}/transport/dispecerat/recomandari/9`, () => HttpResponse.json(reco)));
    const client = renderWithClient(<DispatchModal trip={{ id: 9, code: "TR-9", is_dangerous: false }} onClose={() => {}} />);
    await waitFor(() => expect(screen.getByRole("option", { name: /B 2/ }).getAttribute("aria-selected")).toBe("true"));
    expect(screen.getByRole("option", { name: /Șofer 1/ }).getAttribute("aria-selected")).toBe("true");
    // A row that is not eligible can still be picked.
    fireEvent.click(screen.getByRole("option", { name: /B 3/ }));
    await act(() => client.invalidateQueries());
    expect(screen.getByRole("option", { name: /B 3/ }).getAttribute("aria-selected")).toBe("true");
    expect((screen.getByRole("button", { name: "Alocă" }) as HTMLButtonElement).disabled).toBe(false);
  });

  it("leaves both lists unselected and the allocation disabled when nothing is recommended", async () => {
    service.use(http.get(`${BROWSER_API}/transport/dispecerat/recomandari/9`, () => HttpResponse.json({ vehicles: [vehicle(1)], drivers: [driver(1)] })));
    renderWithClient(<DispatchModal trip={{ id: 9, code: "TR-9", is_dangerous: false }} onClose={() => {}} />);
    await screen.findByRole("option", { name: /B 1/ });
    expect(screen.queryAllByRole("option", { selected: true })).toHaveLength(0);
    expect((screen.getByRole("button", { name: "Alocă" }) as HTMLButtonElement).disabled).toBe(true);
  });
});

const board: DispatchBoard = {
  unassigned: [{ id: 5, code: "TR-5", is_dangerous: false, origin: "A", dest: "B", cargo: "" }],
  vehicles: [
    { id: 1, plate: "B 1", busy: false, has_adr: false, expired_docs: 0, current_trip: "" },
    { id: 2, plate: "B 2", busy: false, has_adr: false, expired_docs: 0, current_trip: "" },
  ],
  drivers: [{ id: 1, name: "Ion", busy: false, has_adr: false, expired_docs: 0, driving_remaining_min: 245 }],
};

describe("board check", () => {
  function openBoardDialog() {
    renderWithClient(<BoardDispatchDialog trip={board.unassigned[0]} board={board} onClose={() => {}} />);
    const [vehicleSelect, driverSelect] = screen.getAllByRole("combobox");
    fireEvent.change(driverSelect, { target: { value: "1" } });
    return vehicleSelect;
  }
  const allocateButton = () => screen.getByRole("button", { name: "Alocă" }) as HTMLButtonElement;

  it("blocks the allocation until the pair changes", async () => {
    service.use(http.post(`${BROWSER_API}/transport/dispecerat/verifica`, () => HttpResponse.json({ ok: false, blocking: ["Fără ADR."], warnings: [] })));
    const vehicleSelect = openBoardDialog();
    fireEvent.change(vehicleSelect, { target: { value: "1" } });
    fireEvent.click(screen.getByRole("button", { name: "Verifică disponibilitate & conformitate" }));
    expect(await screen.findByText("Fără ADR.")).toBeTruthy();
    expect(allocateButton().disabled).toBe(true);
    fireEvent.change(vehicleSelect, { target: { value: "2" } });
    expect(screen.queryByText("Fără ADR.")).toBeNull();
    expect(allocateButton().disabled).toBe(false);
  });

  it.each([
    ["ok with warnings", HttpResponse.json({ ok: true, blocking: [], warnings: ["Mai are 2h."] }), "Mai are 2h."],
    ["a failed check", HttpResponse.json({ detail: "x" }, { status: 500 }), null],
  ])("%s leaves the allocation open", async (_case, answer, text) => {
    service.use(http.post(`${BROWSER_API}/transport/dispecerat/verifica`, () => answer));
    const vehicleSelect = openBoardDialog();
    fireEvent.change(vehicleSelect, { target: { value: "1" } });
    fireEvent.click(screen.getByRole("button", { name: "Verifică disponibilitate & conformitate" }));
    await screen.findByRole("button", { name: "Verifică disponibilitate & conformitate" });
    if (text) expect(await screen.findByText(text)).toBeTruthy();
    else expect(screen.queryByTestId("preflight-result")).toBeNull();
    expect(screen.queryByText("Totul în regulă.")).toBeNull();
    expect(allocateButton().disabled).toBe(false);
  });

  it("drops an answer that arrives for a pair no longer chosen", async () => {
    let release: () => void = () => {};
    service.use(
      http.post(`${BROWSER_API}/transport/dispecerat/verifica`, async () => {
        await new Promise<void>((resolve) => (release = resolve));
        return HttpResponse.json({ ok: false, blocking: ["Blocat."], warnings: [] });
      }),
    );
    const vehicleSelect = openBoardDialog();
    fireEvent.change(vehicleSelect, { target: { value: "1" } });
    fireEvent.click(screen.getByRole("button", { name: "Verifică disponibilitate & conformitate" }));
    await screen.findByText("Se verifică…");
    fireEvent.change(vehicleSelect, { target: { value: "2" } });
    release();
    await screen.findByText("Verifică disponibilitate & conformitate");
    expect(screen.queryByText("Blocat.")).toBeNull();
    expect(allocateButton().disabled).toBe(false);
  });
});

describe("costs dialog add row", () => {
  it("offers every type but fuel, starts on tolls and takes an amount of 0", async () => {
    const sent: unknown[] = [];
    service.use(
      http.get(`${BROWSER_API}/transport/curse/3/costuri`, () =>
        HttpResponse.json({ agreed_price: null, total_cost: "0.00", profit: "0.00", margin_pct: null, currency: "RON", costs: [] }),
      ),
      http.post(`${BROWSER_API}/transport/curse/3/costuri`, async ({ request }) => {
        sent.push(await request.json());
        return HttpResponse.json({});
      }),
    );
    renderWithClient(<TripCostsModal trip={{ id: 3, code: "TR-3" }} onClose={() => {}} />);
    await screen.findByText("Niciun cost încă. Recalculează combustibilul sau adaugă manual.");
    expect(screen.getByTestId("costs-revenue").textContent).toBe("—");
    expect(screen.getByTestId("costs-profit").className).toContain("text-emerald-600");
    const typeSelect = screen.getByLabelText("Tip") as HTMLSelectElement;
    expect(typeSelect.value).toBe("toll");
    expect(Array.from(typeSelect.options).map((o) => o.textContent)).not.toContain("Combustibil");
    const add = screen.getByRole("button", { name: "Adaugă" }) as HTMLButtonElement;
    expect(add.disabled).toBe(true);
    fireEvent.change(screen.getByLabelText("Sumă"), { target: { value: "0" } });
    expect(add.disabled).toBe(false);
    fireEvent.click(add);
    await waitFor(() => expect(toasts.success).toHaveBeenCalledWith("Cost adăugat."));
    expect(sent).toEqual([{ cost_type: "toll", amount: 0, note: "" }]);
  });
});

const driverTrip = (fields: Partial<DriverTrip>): DriverTrip => ({
  id: 4,
  code: "TR-4",
  status: "dispatched",
  driver_acceptance: "",
  is_dangerous: false,
  origin_address: "",
  dest_address: "",
  cargo_description: "",
  vehicle_plate: "",
  stops: [],
  ...fields,
});

describe("driver page", () => {
  function serveTrips(trip: DriverTrip) {
    service.use(
      http.get(`${BROWSER_API}/transport/driver/curse`, () => HttpResponse.json([trip])),
      http.get(`${BROWSER_API}/transport/driver/pauze`, () => HttpResponse.json([{ ended_at: "2026-12-18T08:00:00Z" }, { ended_at: null }])),
    );
  }

  it("sends the POD as JSON without a photo and as multipart with only the filled fields", async () => {
    serveTrips(driverTrip({ status: "in_transit" }));
    const sent: Array<{ path: string; body: unknown }> = [];
    service.use(
      http.post(`${BROWSER_API}/transport/driver/curse/4/pod`, async ({ request }) => {
        sent.push({ path: "pod", body: await request.json() });
        return HttpResponse.json({});
      }),
      http.post(`${BROWSER_API}/transport/driver/curse/4/pod-foto`, async ({ request }) => {
        const form = await request.formData();
        sent.push({ path: "pod-foto", body: Array.from(form.keys()) });
        return HttpResponse.json({});
      }),
    );
    renderPage(<DriverAppPage />);
    expect(await screen.findByText("Traseu nespecificat")).toBeTruthy();
    expect(screen.getByText("Pauză în desfășurare")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Confirmă livrarea (POD)" }));
    fireEvent.click(await screen.findByRole("button", { name: "Confirmă" }));
    await waitFor(() => expect(sent).toHaveLength(1));
    fireEvent.click(await screen.findByRole("button", { name: "Confirmă livrarea (POD)" }));
    const picker = (await screen.findByLabelText("Fotografie POD")) as HTMLInputElement;
    expect(picker.accept).toBe("image/*");
    expect(picker.getAttribute("capture")).toBe("environment");
    fireEvent.change(picker, { target: { files: [new File(["x"], "pod.jpg", { type: "image/jpeg" })] } });
    fireEvent.change(screen.getByLabelText("Nume semnatar (recepție)"), { target: { value: "Ana" } });
    fireEvent.click(screen.getByRole("button", { name: "Confirmă" }));
    await waitFor(() => expect(sent).toHaveLength(2));
    expect(sent).toEqual([
      { path: "pod", body: { note: "", signature_name: "" } },
      { path: "pod-foto", body: ["file", "signature_name"] },
    ]);
  });

  it.each([
    ["dismissed", undefined, []],
    ["confirmed empty", "", [{ reason: "" }]],
  ])("the refusal prompt %s", async (_case, answer, expected) => {
    serveTrips(driverTrip({}));
    const sent: unknown[] = [];
    service.use(
      http.post(`${BROWSER_API}/transport/driver/curse/4/refuz`, async ({ request }) => {
        sent.push(await request.json());
        return HttpResponse.json({});
      }),
    );
    renderPage(<DriverAppPage />);
    fireEvent.click(await screen.findByRole("button", { name: "Refuz" }));
    await waitFor(() => expect(useDialogQueue.getState().queue[0]?.message).toBe("Motiv refuz cursă:"));
    expect((screen.getByRole("button", { name: "Accept" }) as HTMLButtonElement).disabled).toBe(true);
    act(() => useDialogQueue.getState().answer(useDialogQueue.getState().queue[0].id, answer));
    await waitFor(() => expect((screen.getByRole("button", { name: "Accept" }) as HTMLButtonElement).disabled).toBe(false));
    expect(sent).toEqual(expected);
    if (expected.length) expect(toasts.success).toHaveBeenCalledWith("Cursă refuzată. Dispecerul va realoca.");
  });

  it("offers a refused trip nothing", async () => {
    serveTrips(driverTrip({ driver_acceptance: "rejected" }));
    renderPage(<DriverAppPage />);
    expect(await screen.findByText("Refuzată")).toBeTruthy();
    expect(screen.queryByRole("button", { name: "Accept" })).toBeNull();
    expect(screen.queryByRole("button", { name: "Pornește cursa" })).toBeNull();
  });

  it("waits for the session, then sends a visitor without one to the sign-in", async () => {
    useAuthStore.setState({ isHydrated: false, user: null });
    renderPage(
      <DriverLayout>
        <p>conținut</p>
      </DriverLayout>,
    );
    expect(screen.getByText("Se încarcă…")).toBeTruthy();
    expect(router.replace).not.toHaveBeenCalled();
    act(() => useAuthStore.setState({ isHydrated: true }));
    await waitFor(() => expect(router.replace).toHaveBeenCalledWith("/login"));
    expect(screen.queryByText("conținut")).toBeNull();
  });
});

describe("record pages", () => {
  it.each([
    // A missing trip leaves its way back alone; a missing driver is said so beside it.
    ["/transport/curse/a%2F..%2Fx/", <TripDetailPage key="trip" />, "/transport/curse/a%2F..%2Fx/detaliu", "Înapoi la curse", null],
    ["/transport/soferi/a%2F..%2Fx/", <DriverDetailPage key="driver" />, "/transport/soferi/a%2F..%2Fx/detaliu", "Înapoi la șoferi", "Nu există."],
  ])("%s asks the service for that one record and, when it is missing, shows the way back with no retry", async (address, page, asked, back, missing) => {
    const paths: string[] = [];
    service.use(
      http.get(`${BROWSER_API}/transport/*`, ({ request }) => {
        paths.push(new URL(request.url).pathname);
        return HttpResponse.json({ detail: "Nu există." }, { status: 404 });
      }),
    );
    window.history.pushState({}, "", address);
    try {
      renderPage(page);
      await waitFor(() => expect(paths).toEqual([`/api${asked}`]));
      await waitFor(() => expect(screen.queryByRole("status")).toBeNull());
      expect(screen.getByRole("link", { name: back })).toBeTruthy();
      if (missing) expect((await screen.findByRole("alert")).textContent).toBe(missing);
      else await waitFor(() => expect(document.body.textContent?.trim()).toBe(back));
      expect(screen.queryByRole("button", { name: "Încearcă din nou" })).toBeNull();
      expect(screen.queryByRole("heading")).toBeNull();
    } finally {
      window.history.pushState({}, "", "/");
    }
  });
});

describe("a failed read", () => {
  it.each([
    ["/transport/curse/7/", <TripDetailPage key="trip" />, "/transport/curse/7/detaliu", "Înapoi la curse", null],
    ["/transport/soferi/7/", <DriverDetailPage key="driver" />, "/transport/soferi/7/detaliu", "Înapoi la șoferi", "Nu există."],
  ])("%s answered 500 shows the failure with its retry beside the way back, not a missing record", async (address, page, read, back, missing) => {
    let fail = true;
    service.use(http.get(`${BROWSER_API}${read}`, () => (fail ? HttpResponse.json({}, { status: 500 }) : HttpResponse.json({ detail: "Nu există." }, { status: 404 }))));
    window.history.pushState({}, "", address);
    try {
      renderPage(page);
      expect((await screen.findByRole("alert")).textContent).toBe("Eroare la încărcare.");
      expect(screen.getByRole("link", { name: back })).toBeTruthy();
      fail = false;
      fireEvent.click(screen.getByRole("button", { name: "Încearcă din nou" }));
      // Asked again, the record is not there: said so (or only the way back), with no further retry.
      if (missing) await waitFor(() => expect(screen.getByRole("alert").textContent).toBe(missing));
      else await waitFor(() => expect(screen.queryByRole("alert")).toBeNull());
      expect(screen.queryByRole("button", { name: "Încearcă din nou" })).toBeNull();
    } finally {
      window.history.pushState({}, "", "/");
    }
  });

  it.each([
    ["costs", () => <TripCostsModal trip={{ id: 3, code: "TR-3" }} onClose={() => {}} />, "/transport/curse/3/costuri", ["—", "Adaugă", "Recalculează combustibil"]],
    ["allocation", () => <DispatchModal trip={{ id: 3, code: "TR-3", is_dangerous: false }} onClose={() => {}} />, "/transport/dispecerat/recomandari/3", ["Alocă"]],
  ])("in the trip's %s dialog shows the failure in place of its figures, lists and actions", async (_name, dialog, read, absent) => {
    service.use(http.get(`${BROWSER_API}${read}`, () => HttpResponse.json({}, { status: 500 })));
    renderWithClient(dialog());
    expect((await screen.findByRole("alert")).textContent).toBe("Eroare la încărcare.");
    expect(screen.getByRole("button", { name: "Încearcă din nou" })).toBeTruthy();
    for (const text of absent) {
      expect(screen.queryByText(text)).toBeNull();
      expect(screen.queryByRole("button", { name: text })).toBeNull();
    }
  });
});
