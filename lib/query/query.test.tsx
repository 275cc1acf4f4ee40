import { act, render, screen, waitFor } from "@testing-library/react";
import { focusManager, useMutation, useQuery, type QueryClient } from "@tanstack/react-query";
import { http, HttpResponse } from "msw";
import { beforeEach, describe, expect, it } from "vitest";
import { apiClient } from "@/lib/api/client";
import { ApiError, PortalApiError } from "@/lib/api/api-error";
import { BROWSER_API, enterDesktop, resetWorld, signIn, startTestService } from "@/lib/api/testing";
import { useAuthStore } from "@/lib/auth/store";
import { CompanyQueryScope } from "./CompanyQueryScope";
import { createAppQueryClient, shouldRetryQuery } from "./query-client";
import { WINDOW_FOCUS_EVENT } from "./revalidation";

const server = startTestService();

beforeEach(async () => {
  await resetWorld();
  focusManager.setFocused(undefined);
});

function countingEndpoint(path: string, answer: (n: number, request: Request) => unknown = (n) => ({ n })) {
  const counter = { n: 0 };
  server.use(
    http.get(`${BROWSER_API}${path}`, ({ request }) => {
      counter.n += 1;
      return HttpResponse.json(answer(counter.n, request) as Record<string, unknown>);
    }),
  );
  return counter;
}

function Invoices() {
  const { data } = useQuery({ queryKey: ["invoices"], queryFn: () => apiClient.get<{ n: number; company?: string }>("/facturi") });
  return <p data-testid="invoices">{data ? `${data.company ?? ""}#${data.n}` : "…"}</p>;
}

describe("retry rules", () => {
  it.each([
    ["a 404", new ApiError(404), 0, false],
    ["a 422", new ApiError(422), 0, false],
    ["a portal 404", new PortalApiError(404, "HTTP 404", false), 0, false],
    ["a portal 500 the first time", new PortalApiError(500, "HTTP 500", false), 0, true],
    ["a 500 the first time", new ApiError(500), 0, true],
    ["a 500 the second time", new ApiError(500), 1, false],
    ["a network error the first time", new TypeError("Failed to fetch"), 0, true],
    ["an offline read", new ApiError(0, "offline"), 0, true],
  ])("%s", (_label, error, failures, retried) => {
    expect(shouldRetryQuery(failures, error)).toBe(retried);
  });

  async function attempts(status: number): Promise<number> {
    const client: QueryClient = createAppQueryClient();
    client.setDefaultOptions({ queries: { ...client.getDefaultOptions().queries, retryDelay: 0 } });
    let calls = 0;
    server.use(
      http.get(`${BROWSER_API}/x`, () => {
        calls += 1;
        return HttpResponse.json({ detail: "x" }, { status });
      }),
    );
    await client.fetchQuery({ queryKey: ["x"], queryFn: () => apiClient.get("/x") }).catch(() => undefined);
    return calls;
  }

  it("fails a query at once on 404, and tries twice in all on 500", async () => {
    expect(await attempts(404)).toBe(1);
    expect(await attempts(500)).toBe(2);
  });

  it("never retries a write", async () => {
    const client = createAppQueryClient();
    let calls = 0;
    server.use(
      http.post(`${BROWSER_API}/x`, () => {
        calls += 1;
        return HttpResponse.json({}, { status: 500 });
      }),
    );
    await client
      .getMutationCache()
      .build(client, { mutationFn: () => apiClient.post("/x", {}) })
      .execute(undefined)
      .catch(() => undefined);
    expect(calls).toBe(1);
  });
});

describe("the company's query cache", () => {
  it("shows no data of the previous company after a switch, even for keys without the company id", async () => {
    signIn(undefined, 1);
    server.use(
      http.get(`${BROWSER_API}/facturi`, async () => {
        const company = String(useAuthStore.getState().selectedCompanyId);
        if (company === "2") await new Promise((resolve) => setTimeout(resolve, 30));
        return HttpResponse.json({ n: 1, company });
      }),
    );
    render(
      <CompanyQueryScope>
        <Invoices />
      </CompanyQueryScope>,
    );
    await waitFor(() => expect(screen.getByTestId("invoices")).toHaveTextContent("1#1"));
    act(() => useAuthStore.getState().setSelectedCompany(2));
    expect(screen.getByTestId("invoices")).toHaveTextContent("…");
    await waitFor(() => expect(screen.getByTestId("invoices")).toHaveTextContent("2#1"));
  });

  it("refetches every active query when the page is shown again, even when it is fresh", async () => {
    signIn();
    const counter = countingEndpoint("/facturi");
    render(
      <CompanyQueryScope>
        <Invoices />
      </CompanyQueryScope>,
    );
    await waitFor(() => expect(screen.getByTestId("invoices")).toHaveTextContent("#1"));
    act(() => {
      document.dispatchEvent(new Event("visibilitychange"));
    });
    await waitFor(() => expect(screen.getByTestId("invoices")).toHaveTextContent("#2"));
    act(() => {
      window.dispatchEvent(new Event("online"));
    });
    await waitFor(() => expect(counter.n).toBe(3));
  });

  it("refetches on the desktop shell's focus event", async () => {
    const shell = enterDesktop();
    signIn();
    let calls = 0;
    server.use(
      http.get("https://erp.test/api/facturi", () => {
        calls += 1;
        return HttpResponse.json({ n: calls });
      }),
    );
    render(
      <CompanyQueryScope>
        <Invoices />
      </CompanyQueryScope>,
    );
    await waitFor(() => expect(screen.getByTestId("invoices")).toHaveTextContent("#1"));
    await waitFor(() => expect(shell.listenerCount(WINDOW_FOCUS_EVENT)).toBe(1));
    act(() => shell.emit(WINDOW_FOCUS_EVENT, false));
    expect(focusManager.isFocused()).toBe(false);
    act(() => shell.emit(WINDOW_FOCUS_EVENT, true));
    await waitFor(() => expect(screen.getByTestId("invoices")).toHaveTextContent("#2"));
  });

  it("refetches every list on screen after any successful save", async () => {
    signIn();
    const invoices = countingEndpoint("/facturi");
    const clients = countingEndpoint("/clienti");
    server.use(http.post(`${BROWSER_API}/cheltuieli`, () => HttpResponse.json({ id: 1 })));
    function Clients() {
      const { data } = useQuery({ queryKey: ["clients"], queryFn: () => apiClient.get<{ n: number }>("/clienti") });
      return <p data-testid="clients">{data ? `#${data.n}` : "…"}</p>;
    }
    function SaveExpense() {
      const save = useMutation({ mutationFn: () => apiClient.post("/cheltuieli", { suma: "1.00" }) });
      return (
        <button type="button" onClick={() => save.mutate()}>
          Salvează
        </button>
      );
    }
    render(
      <CompanyQueryScope>
        <Invoices />
        <Clients />
        <SaveExpense />
      </CompanyQueryScope>,
    );
    await waitFor(() => expect(screen.getByTestId("clients")).toHaveTextContent("#1"));
    act(() => screen.getByText("Salvează").click());
    await waitFor(() => expect(screen.getByTestId("clients")).toHaveTextContent("#2"));
    await waitFor(() => expect(screen.getByTestId("invoices")).toHaveTextContent("#2"));
    expect(invoices.n).toBe(2);
    expect(clients.n).toBe(2);
  });

  it("refreshes every view of a record after a write a dialog sends straight through its API object", async () => {
    signIn();
    const list = countingEndpoint("/transport/curse");
    const detail = countingEndpoint("/transport/curse/1", (n) => ({ n, status: n === 1 ? "draft" : "dispatched" }));
    server.use(http.post(`${BROWSER_API}/transport/curse/1/dispatch`, () => HttpResponse.json({ id: 1 })));
    function Trips() {
      const { data } = useQuery({ queryKey: ["transport-trips", 1], queryFn: () => apiClient.get<{ n: number }>("/transport/curse") });
      return <p data-testid="trips">{data ? `#${data.n}` : "…"}</p>;
    }
    function TripDetail() {
      const { data } = useQuery({ queryKey: ["trip-detail", 1, 1], queryFn: () => apiClient.get<{ status: string }>("/transport/curse/1") });
      return <p data-testid="trip">{data ? data.status : "…"}</p>;
    }
    function Screen({ route }: { route: "list" | "detail" }) {
      return route === "detail" ? <TripDetail /> : <Trips />;
    }
    const show = (route: "list" | "detail") => (
      <CompanyQueryScope>
        <Screen route={route} />
      </CompanyQueryScope>
    );
    const view = render(show("detail"));
    await waitFor(() => expect(screen.getByTestId("trip")).toHaveTextContent("draft"));
    view.rerender(show("list"));
    await waitFor(() => expect(screen.getByTestId("trips")).toHaveTextContent("#1"));
    // The list's dialog: no mutation, only the API object.
    await act(() => apiClient.post("/transport/curse/1/dispatch", { vehicle_id: 3, driver_id: 4 }));
    await waitFor(() => expect(screen.getByTestId("trips")).toHaveTextContent("#2"));
    view.rerender(show("detail"));
    await waitFor(() => expect(screen.getByTestId("trip")).toHaveTextContent("dispatched"));
    expect(detail.n).toBe(2);
    expect(list.n).toBe(2);
  });

  it.each([
    ["a write the service refused", () => apiClient.post("/refuzat", {}).catch(() => undefined)],
    ["a presence ping", () => apiClient.post("/stats/ping", { vid: "v" }, { changesData: false })],
    ["a call made without the session", () => apiClient.post("/auth/login", {}, { skipAuth: true })],
    ["a read", () => apiClient.get("/altceva")],
  ])("leaves the cache as it is after %s", async (_label, call) => {
    signIn();
    const invoices = countingEndpoint("/facturi");
    server.use(
      http.post(`${BROWSER_API}/refuzat`, () => HttpResponse.json({ detail: "Nu." }, { status: 422 })),
      http.post(`${BROWSER_API}/stats/ping`, () => HttpResponse.json({})),
      http.post(`${BROWSER_API}/auth/login`, () => HttpResponse.json({})),
      http.get(`${BROWSER_API}/altceva`, () => HttpResponse.json({})),
      http.post(`${BROWSER_API}/martor`, () => HttpResponse.json({})),
    );
    render(
      <CompanyQueryScope>
        <Invoices />
      </CompanyQueryScope>,
    );
    await waitFor(() => expect(screen.getByTestId("invoices")).toHaveTextContent("#1"));
    await act(async () => {
      await call();
    });
    // A real write afterwards is the witness that nothing was refetched in between.
    await act(() => apiClient.post("/martor", {}));
    await waitFor(() => expect(screen.getByTestId("invoices")).toHaveTextContent("#2"));
    expect(invoices.n).toBe(2);
  });

  it("mounts the global pieces given to it beside the page", () => {
    render(
      <CompanyQueryScope globals={<span>toaster</span>}>
        <p>pagina</p>
      </CompanyQueryScope>,
    );
    expect(screen.getByText("toaster")).toBeInTheDocument();
  });
});
