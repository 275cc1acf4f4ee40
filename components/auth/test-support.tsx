// Test equipment of the sign-in pages: a query client, the router and the toasts as spies.
import type { ReactElement } from "react";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { render } from "@testing-library/react";
import { vi } from "vitest";
import { QUERY_NOTIFY_ON_CHANGE } from "@/lib/query/query-client";

export const router = { replace: vi.fn(), push: vi.fn(), refresh: vi.fn(), back: vi.fn(), prefetch: vi.fn() };
export const location = { search: "" };

export const toasts = {
  success: vi.fn(),
  error: vi.fn(),
  info: vi.fn(),
};

/** Module factories for vi.mock of "next/navigation" and "sonner". */
export const navigationMock = () => ({
  useRouter: () => router,
  useSearchParams: () => new URLSearchParams(location.search),
  // After a full load the router's path is the address the test set.
  usePathname: () => window.location.pathname,
});

export const sonnerMock = () => ({
  toast: Object.assign(vi.fn(), toasts),
  Toaster: () => null,
});

export function resetPageMocks(search = ""): void {
  location.search = search;
  for (const fn of [...Object.values(router), ...Object.values(toasts)]) fn.mockReset();
}

export function renderPage(ui: ReactElement) {
  const client = new QueryClient({ defaultOptions: { queries: { retry: false, notifyOnChangeProps: QUERY_NOTIFY_ON_CHANGE }, mutations: { retry: false } } });
  const view = render(<QueryClientProvider client={client}>{ui}</QueryClientProvider>);
  // Drawn again with new props (a read answered anew), under the same query cache.
  return { ...view, rerender: (next: ReactElement) => view.rerender(<QueryClientProvider client={client}>{next}</QueryClientProvider>) };
}
