import { AlertsPage } from "@/components/admin/platform/AlertsPage";

export default function Page() {
  return <AlertsPage />;
}
