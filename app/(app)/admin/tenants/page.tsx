import { TenantsPage } from "@/components/admin/platform/tenants/TenantsPage";

export default function Page() {
  return <TenantsPage />;
}
