import { act, render, screen, waitFor } from "@testing-library/react";
import { useQuery } from "@tanstack/react-query";
import { http, HttpResponse } from "msw";
import { beforeEach, describe, expect, it } from "vitest";
import { apiClient } from "@/lib/api/client";
import { bob, DESKTOP_API, enterDesktop, resetWorld, setBrowserOnline, setOfflineMode, signIn, startTestService } from "@/lib/api/testing";
import { useAuthStore } from "@/lib/auth/store";
import { idbQueryStorage, persistedQueryCacheKey } from "@/lib/offline/query-storage";
import { CompanyQueryScope } from "./CompanyQueryScope";

const server = startTestService();

beforeEach(async () => {
  await resetWorld();
});

function Dashboard() {
  const { data, isError } = useQuery({
    queryKey: ["dashboard"],
    queryFn: () => apiClient.get<{ total: string }>("/dashboard"),
    retry: false,
  });
  return <p data-testid="total">{data ? data.total : isError ? "eroare" : "…"}</p>;
}

const mount = () =>
  render(
    <CompanyQueryScope>
      <Dashboard />
    </CompanyQueryScope>,
  );

/** Shows the service's total and waits until the company's cache is saved with it, then closes. */
async function showAndSave(total: string) {
  server.use(http.get(`${DESKTOP_API}/dashboard`, () => HttpResponse.json({ total })));
  const shown = mount();
  await waitFor(() => expect(screen.getByTestId("total")).toHaveTextContent(total));
  await waitFor(async () => expect(await idbQueryStorage.getItem(persistedQueryCacheKey("7", "1"))).toContain(total), { timeout: 10_000 });
  shown.unmount();
}

describe("persisted query cache", () => {
  it("restores the company's cache for the same user after a restart, keeps it through a company switch, and gives it to no one else", async () => {
    enterDesktop();
    signIn();
    setOfflineMode(true);
    await showAndSave("100.00");

    server.use(http.get(`${DESKTOP_API}/dashboard`, () => HttpResponse.json({ detail: "x" }, { status: 503 })));
    const second = mount();
    await waitFor(() => expect(screen.getByTestId("total")).toHaveTextContent("100.00"));
    act(() => useAuthStore.getState().setSelectedCompany(2));
    await new Promise((resolve) => setTimeout(resolve, 1100));
    expect(await idbQueryStorage.getItem(persistedQueryCacheKey("7", "1"))).toContain("100.00");
    second.unmount();

    signIn(bob, 1);
    mount();
    await waitFor(() => expect(screen.getByTestId("total")).toHaveTextContent("eroare"));
  });

  it("shows, once restored, a write queued after it was saved, though the restored read is still fresh", async () => {
    enterDesktop();
    signIn();
    setOfflineMode(true);
    await showAndSave("100.00");

    // Queued with no page to lay it over: the saved cache never saw it.
    setBrowserOnline(false);
    await apiClient.patch("/dashboard", { total: "150.00" }, { showsOnRead: true });
    setBrowserOnline(true);
    server.use(http.get(`${DESKTOP_API}/dashboard`, () => HttpResponse.error()));
    mount();
    await waitFor(() => expect(screen.getByTestId("total")).toHaveTextContent("150.00"));
  });

  it("keeps the cache in memory only outside offline mode", async () => {
    enterDesktop();
    signIn(undefined, 2);
    server.use(http.get(`${DESKTOP_API}/dashboard`, () => HttpResponse.json({ total: "5.00" })));
    mount();
    await waitFor(() => expect(screen.getByTestId("total")).toHaveTextContent("5.00"));
    await new Promise((resolve) => setTimeout(resolve, 1100));
    expect(await idbQueryStorage.getItem(persistedQueryCacheKey("7", "2"))).toBeNull();
  });
});
