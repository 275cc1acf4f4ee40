import { VelmoraAccessPage } from "@/components/admin/platform/VelmoraAccessPage";

export default function Page() {
  return <VelmoraAccessPage />;
}
