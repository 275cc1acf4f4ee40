import { RecurringInvoicesPage } from "@/components/invoices/recurring/RecurringInvoicesPage";

export default function Page() {
  return <RecurringInvoicesPage />;
}
