import { BillingPage } from "@/components/admin/platform/BillingPage";

export default function Page() {
  return <BillingPage />;
}
