// The folder and project tree of the local view: ctree_local filled from the
// store under /slides. Each node's row data is its path.
#pragma once

#include <gtk/gtk.h>

#include <string>

// True while the program itself inserts or removes rows: the tree's
// selection handlers must ignore what they see then.
bool tree_updating();

GtkCTree* local_tree();
// The node's path (row data), or null for a node without data.
const char* tree_node_path(GtkCTreeNode* node);
void build_project_tree();
void scan_into_tree(GtkCTreeNode* parent, const std::string& dir);
GtkCTreeNode* add_tree_node(GtkCTreeNode* parent, const char* text, const std::string& path,
                            const char* icon_file, bool expanded);
// Re-reads the node's subtree from disk, from inside the node's expansion.
void refresh_tree_node(GtkCTreeNode* node);
