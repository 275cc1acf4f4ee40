/** Pages for customers and the public (offers, contracts, invoices, lot passports, the accountant's and the client portal, the toll shop). */
const CUSTOMER_PAGES = ["/o/", "/c/", "/p/", "/factura/", "/t/", "/conta/", "/portal/", "/bulgaria/", "/romania/", "/trecere-pod/"];

/** Whether a page may use the staff session: customer pages never do, so they never restore it. */
export function usesStaffSession(pathname: string | null | undefined): boolean {
  if (!pathname) return true;
  const path = pathname.endsWith("/") ? pathname : pathname + "/";
  return !CUSTOMER_PAGES.some((prefix) => path.startsWith(prefix));
}
