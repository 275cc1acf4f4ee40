import { VignetteAdminPage } from "@/components/admin/vignette/VignetteAdminPage";

export default function Page() {
  return <VignetteAdminPage />;
}
